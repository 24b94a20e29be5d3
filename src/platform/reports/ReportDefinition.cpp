/*
 * Reads a report definition from its text form and checks it before anyone uses it. load fetches
 * the file and hands its text to parse, which walks the lines, keeps track of the current section
 * and passes each key to setReportKey or setColumnKey. Those two only say why a value is refused;
 * parse adds the file name and line through fail. The first mistake ends the parse, so a caller
 * gets a whole definition or none.
 */
#include "platform/reports/ReportDefinition.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Line numbers start at 1, so 0 stands for a fault of the whole file and leaves the line out of
// the message. The result is false whatever happens, and callers in parse drop it with a comma
// expression to return nullopt.
bool fail(QString* error, const QString& fileName, int line, const QString& why)
{
    if (error)
        *error = line > 0
            ? QStringLiteral("O relatório \"%1\" está danificado (linha %2: %3).").arg(fileName).arg(line).arg(why)
            : QStringLiteral("O relatório \"%1\" está danificado (%2).").arg(fileName, why);
    return false;
}

// Keys and fixed values are matched exactly, letter case included. A refusal writes *why and
// yields false in one comma expression, so why must not be null. A key given twice keeps its last
// value.
bool setReportKey(ReportDefinition& def, const QString& key, const QString& value, QString* why)
{
    if (key == QLatin1String("title")) {
        def.title = value;
    } else if (key == QLatin1String("layout")) {
        if (value == QLatin1String("table"))
            def.layout = ReportDefinition::Layout::Table;
        else if (value == QLatin1String("record"))
            def.layout = ReportDefinition::Layout::Record;
        else
            return *why = QStringLiteral("disposição \"%1\" desconhecida").arg(value), false;
    } else if (key == QLatin1String("orientation")) {
        if (value == QLatin1String("portrait"))
            def.orientation = QPageLayout::Portrait;
        else if (value == QLatin1String("landscape"))
            def.orientation = QPageLayout::Landscape;
        else
            return *why = QStringLiteral("orientação \"%1\" desconhecida").arg(value), false;
    } else if (key == QLatin1String("sort")) {
        // A later sort line replaces an earlier one instead of adding to it. "nome, cidade," gives
        // "nome" and "cidade": the empty part after the last comma is skipped and the blanks are
        // trimmed.
        def.sort.clear();
        for (const QString& f : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            def.sort << f.trimmed();
    } else if (key == QLatin1String("break")) {
        if (value != QLatin1String("row") && value != QLatin1String("none"))
            return *why = QStringLiteral("quebra \"%1\" desconhecida").arg(value), false;
        // Accepted under either layout, but only the record layout acts on it when the pages are
        // drawn.
        def.pagePerRow = value == QLatin1String("row");
    } else {
        return *why = QStringLiteral("chave \"%1\" desconhecida").arg(key), false;
    }
    return true;
}

bool setColumnKey(ReportColumn& col, const QString& key, const QString& value, QString* why)
{
    if (key == QLatin1String("field")) {
        col.field = value;
    } else if (key == QLatin1String("caption")) {
        col.caption = value;
    } else if (key == QLatin1String("width")) {
        bool ok = false;
        const double w = value.toDouble(&ok);
        if (!ok || w <= 0)
            return *why = QStringLiteral("largura \"%1\" inválida").arg(value), false;
        col.width = w;
    } else if (key == QLatin1String("align")) {
        if (value == QLatin1String("left"))
            col.align = Qt::AlignLeft;
        else if (value == QLatin1String("center"))
            col.align = Qt::AlignHCenter;
        else if (value == QLatin1String("right"))
            col.align = Qt::AlignRight;
        else
            return *why = QStringLiteral("alinhamento \"%1\" desconhecido").arg(value), false;
    } else if (key == QLatin1String("format")) {
        if (value == QLatin1String("text"))
            col.format = ReportColumn::Format::Text;
        else if (value == QLatin1String("date"))
            col.format = ReportColumn::Format::Date;
        else if (value == QLatin1String("money"))
            col.format = ReportColumn::Format::Money;
        else if (value == QLatin1String("yesno"))
            col.format = ReportColumn::Format::YesNo;
        else
            return *why = QStringLiteral("formato \"%1\" desconhecido").arg(value), false;
    } else {
        return *why = QStringLiteral("chave \"%1\" desconhecida").arg(key), false;
    }
    return true;
}

}

std::optional<ReportDefinition> ReportDefinition::load(const QString& path, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // Checked apart from opening only so the message can tell a missing file from an unreadable
    // one.
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("O relatório \"%1\" não foi encontrado.").arg(name);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("O relatório \"%1\" não pôde ser lido.").arg(name);
        return std::nullopt;
    }
    // A definition is a few lines; anything large is not one.
    const QByteArray bytes = file.read(256 * 1024);
    // Only the bare file name goes along, for the messages. Bytes that are not valid UTF-8 become
    // replacement characters instead of an error here.
    return parse(QString::fromUtf8(bytes), name, error);
}

std::optional<ReportDefinition> ReportDefinition::parse(const QString& text, const QString& fileName, QString* error)
{
    ReportDefinition def;
    enum class Section { None, Report, Column } section = Section::None;
    bool sawReport = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also takes off the carriage return of a file with Windows line ends, which
        // would otherwise spoil the section and value comparisons.
        const QString line = lines[i].trimmed();
        const int number = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (line == QLatin1String("[report]")) {
                // [report] may come once, while each [column] adds a column. Their order is free:
                // columns may stand before [report].
                if (sawReport)
                    return fail(error, fileName, number, QStringLiteral("seção [report] repetida")), std::nullopt;
                sawReport = true;
                section = Section::Report;
            } else if (line == QLatin1String("[column]")) {
                section = Section::Column;
                // The column is appended empty at once, so the keys that follow can fill
                // def.columns.last(); in the Column section the list is therefore never empty.
                def.columns.append(ReportColumn{});
            } else {
                return fail(error, fileName, number, QStringLiteral("seção %1 desconhecida").arg(line)), std::nullopt;
            }
            continue;
        }
        // The first "=" splits the line, so "title=A=B" gives the title "A=B". A line with no "=",
        // with nothing before it, or ahead of the first section is refused.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || section == Section::None)
            return fail(error, fileName, number, QStringLiteral("linha sem sentido")), std::nullopt;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        QString why;
        const bool ok = section == Section::Report ? setReportKey(def, key, value, &why)
                                                   : setColumnKey(def.columns.last(), key, value, &why);
        if (!ok)
            return fail(error, fileName, number, why), std::nullopt;
    }
    // These checks wait for the end of the text because sections and keys may come in any order.
    // What is missing has no line to point at, hence the 0.
    if (!sawReport || def.title.isEmpty())
        return fail(error, fileName, 0, QStringLiteral("falta o título")), std::nullopt;
    if (def.columns.isEmpty())
        return fail(error, fileName, 0, QStringLiteral("nenhuma coluna")), std::nullopt;
    for (int c = 0; c < def.columns.size(); ++c) {
        // A field is required since it ties the column to the query; a caption is not, and falls
        // back to the field name. Columns are counted from 1 in the message.
        if (def.columns[c].field.isEmpty())
            return fail(error, fileName, 0, QStringLiteral("a coluna %1 não diz seu campo").arg(c + 1)), std::nullopt;
        if (def.columns[c].caption.isEmpty())
            def.columns[c].caption = def.columns[c].field;
    }
    return def;
}
