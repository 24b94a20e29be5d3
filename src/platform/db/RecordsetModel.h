#pragma once
#include "platform/db/DataControl.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>


// The rows of a data control's record set as a table for Qt's views. Rows
// are read only when a view asks for them, so a large set costs the memory
// of its row ids and of the rows on screen.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        QString field; // empty for an empty column
        // How the cell shows its value; the bound-control text when unset.
        std::function<QString(const QVariant&)> format;
        // The widest value the column shows whole ("00/00/0000"); without
        // one the column takes the grid's usual width.
        QString sample = {};
        // A text column: it takes a share of the room a wider grid gains.
        bool widens = false;
    };

    explicit RecordsetModel(DataControl* source, QObject* parent = nullptr);

    DataControl* source() const { return m_source; }
    // The columns shown; every field of the set, in order, when none are given.
    void setColumns(const QVector<Column>& columns);
    const QVector<Column>& columns() const { return m_columns; }
    // A column's widest value, as the rows now shown need it.
    void setSample(int column, const QString& sample)
    {
        if (column >= 0 && column < m_columns.size())
            m_columns[column].sample = sample;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void reset();
    void loaded(int first, int last);
    void removed(int row);
    void changed(int row);
    void resolveFields();

    QPointer<DataControl> m_source;
    QVector<Column> m_columns;
    QVector<int> m_fieldOf; // record-set field of each shown column, -1 for none
    int m_rows = 0;
};
