#pragma once
#include "platform/db/RecordsetModel.h"

#include <QComboBox>
#include <QFrame>
#include <QListView>
#include <QPointer>

class DataControl;
class QLabel;
class QTableView;

// The data-bound grid: a caption over a table of the data control's rows,
// in the columns given (caption and field). Picking a row makes it the
// current record; when the record moves, the grid follows. Read only.
// Every column is at least as wide as its caption, and a column with a
// sample is as wide as the sample, in the face the grid draws with.
class DataGrid : public QFrame {
    Q_OBJECT
public:
    using Column = RecordsetModel::Column;

    explicit DataGrid(QWidget* parent = nullptr);

    void setDataSource(DataControl* source);
    DataControl* dataSource() const { return m_source; }
    void setColumns(const QVector<Column>& columns);
    // A column's widest value when it depends on the rows (the largest
    // amount of a list); the column is fitted to it again.
    void setColumnSample(int column, const QString& sample);

    void setCaption(const QString& caption);
    QString caption() const;

    QTableView* view() const { return m_view; }
    RecordsetModel* model() const { return m_model; }
    // The row the grid shows as current; -1 for none.
    int currentRow() const;

private:
    void follow();
    void picked(const QModelIndex& current);
    void fitColumns();
    void spreadRoom();
    bool eventFilter(QObject* watched, QEvent* e) override;

    QLabel* m_caption;
    QTableView* m_view;
    QPointer<DataControl> m_source;
    RecordsetModel* m_model = nullptr;
    bool m_following = false;
    int m_pressPicked = -1; // the row the mouse press under way made current
    QVector<int> m_fitted; // each column's width before any room is shared
};

// The data-bound list: one field of every row of a data control, in the
// set's order. A click reports the item; moving the data control is the
// window's business.
class DataList : public QListView {
    Q_OBJECT
public:
    explicit DataList(QWidget* parent = nullptr);

    void setRowSource(DataControl* source, const QString& listField);
    // The text of the selected item.
    QString text() const;
    int currentRow() const;

signals:
    void itemClicked(int row, const QString& text);

private:
    RecordsetModel* m_model = nullptr;
};

// The data-bound combo: its list comes from one field of a row source's
// rows; its text is bound to a field of another data control with
// DataControl::bind(). A locked combo shows its value and refuses changes.
class DataCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr);

    void setRowSource(DataControl* source, const QString& listField);
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void keepText();
    void restoreText();

    RecordsetModel* m_model = nullptr;
    bool m_locked = false;
    QString m_kept;
};
