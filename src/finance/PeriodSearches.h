#pragma once
#include "finance/FinanceViews.h"

#include <QDate>
#include <QString>
#include <optional>

// The statements of the period dialog over the agenda and the finance
// book. Searches bind their dates; the listings are stored queries (views),
// which take no parameters, so theirs are written only from dates the
// program parsed and formats itself.
namespace PeriodSearches {

// The agenda's done-flag filter.
enum class Done { All, Done, NotDone };

// Appointments of the period, both ends included, by hour only.
FinanceViews::Source agendaSearch(Done done, const QDate& from, const QDate& to);
// The same rows, for the agenda listing's stored query.
QString agendaListing(Done done, const QDate& from, const QDate& to);
// The agenda's whole list, newest day first.
QString agendaAll();

// The finance kind filter, by the index of its option (0 to 5).
struct Kinds {
    QString kindA;
    QString kindB;
    bool countA = false;
    bool countB = false;
    QStringList listed; // the kinds the list shows
};
std::optional<Kinds> kindsOf(int option);
// The first selected option in the order the list's condition tests them
// (0, 1, 3, 4, 2, 5); nullopt when none is selected.
std::optional<int> listOption(const QList<int>& selected);
// The option whose kinds are summed: 3, 4 or 5 before 0, 1 or 2.
std::optional<int> sumOption(const QList<int>& selected);

// Finance entries of the period whose kind is listed, unsorted.
FinanceViews::Source financeSearch(const QStringList& kinds, const QDate& from, const QDate& to);
QString financeListing(const QStringList& kinds, const QDate& from, const QDate& to);

}
