/*
 * Supplies the contacts list with its record sources: the bare table, a statement for every row,
 * the birthdays of a day, or the table in a chosen order. choose() returns changed sort marks and
 * sorted() turns marks into a statement; neither keeps state, so the caller must hold on to the
 * marks.
 */
#include "contacts/ContactSources.h"

namespace ContactSources {

QString table()
{
    return QStringLiteral("contatos");
}

QString all()
{
    return QStringLiteral("select * from contatos");
}

Source birthdays(const QString& todayKey)
{
    return {QStringLiteral("select * from contatos where nascimento like ?"),
            {QStringLiteral("%") + todayKey + QStringLiteral("%")}};
}

QString sorted(const SortMarks& marks)
{
    QString column;
    switch (marks.field) {
    case SortField::Data: column = QStringLiteral("codigo"); break;
    case SortField::Nome: column = QStringLiteral("nome"); break;
    case SortField::Nick: column = QStringLiteral("nick"); break;
    }
    // Column and direction both come from fixed words, so no outside text enters the statement.
    return QStringLiteral("select * from contatos order by %1 %2")
        .arg(column, marks.descending ? QStringLiteral("desc") : QStringLiteral("asc"));
}

SortMarks choose(SortMarks marks, SortEntry entry)
{
    // An entry changes either the field or the direction and leaves the other: Nome chosen on Data
    // descending gives nome descending.
    switch (entry) {
    case SortEntry::Nome: marks.field = SortField::Nome; break;
    case SortEntry::Nick: marks.field = SortField::Nick; break;
    case SortEntry::Data: marks.field = SortField::Data; break;
    case SortEntry::Asc: marks.descending = false; break;
    case SortEntry::Desc: marks.descending = true; break;
    }
    return marks;
}

}
