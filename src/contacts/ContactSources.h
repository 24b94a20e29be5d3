#pragma once
#include <QString>
#include <QVariantList>

// The record sources of the contacts book and the state of its sort menu.
namespace ContactSources {

// The whole table in its own order: at load the table name, after
// "Fechar Pesquisa" a statement.
QString table();
QString all();

// Contacts whose birth date text holds today's day and month ("05/03/"),
// of any year. The key is a bound parameter.
struct Source {
    QString sql;
    QVariantList params;
};
Source birthdays(const QString& todayKey);

// The sort menu: one mark among the fields and one between the directions.
enum class SortField { Data, Nome, Nick };
enum class SortEntry { Nome, Nick, Data, Asc, Desc };

struct SortMarks {
    SortField field = SortField::Data;
    bool descending = true;
    bool operator==(const SortMarks&) const = default;
};

// The statement of the marks: "select * from contatos order by nome asc" ...
// ("Data" orders by codigo, the order of entry).
QString sorted(const SortMarks& marks);
// Choosing an entry moves its mark; the list is then sorted by the new marks.
SortMarks choose(SortMarks marks, SortEntry entry);

}
