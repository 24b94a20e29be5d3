#pragma once
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <optional>

// A printed listing's layout, read from a small text file of ours beside the
// programs (data/reports/*.rpt):
//
//   [report]
//   title=Lista de Telefones
//   layout=table            table: one line a row; record: captions beside values
//   orientation=portrait    portrait | landscape
//   sort=nome               optional, columns of the query, comma separated
//   break=row               record layout only: each row starts a page
//
//   [column]                one section per column, in print order
//   field=nome
//   caption=Nome
//   width=3                 relative to the other columns
//   align=left              left | center | right
//   format=text             text | date | money | yesno
//
// Lines starting with # or ; are comments.
struct ReportColumn {
    enum class Format { Text, Date, Money, YesNo };
    QString field;
    QString caption;
    double width = 1;
    Qt::Alignment align = Qt::AlignLeft;
    Format format = Format::Text;
};

struct ReportDefinition {
    enum class Layout { Table, Record };
    QString title;
    Layout layout = Layout::Table;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QStringList sort;
    bool pagePerRow = false;
    QList<ReportColumn> columns;

    // nullopt with *error set (a Portuguese text naming the file) when the
    // file is missing, unreadable or not a valid definition.
    static std::optional<ReportDefinition> load(const QString& path, QString* error);
    static std::optional<ReportDefinition> parse(const QString& text, const QString& fileName, QString* error);
};
