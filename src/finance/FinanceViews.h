#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// The finance book's two views and the record sources they give its list.
// The view is never kept apart: it is read from the first kind option's
// caption, which follows the entry shown.
namespace FinanceViews {

enum class View { Income, Bills };

// What a view decides on the window.
struct Words {
    QString kindA;          // first kind, first total
    QString kindB;          // second kind, second total
    QString gridCaption;
    QString monthOption;    // caption of the previous/next month option
    int monthStep;          // -1 back (income), +1 forward (bills)
    QString totalCaptionA;  // what the toggle writes beside the totals
    QString totalCaptionB;
    QString toggleHint;     // names the other view
};

const Words& wordsOf(View view);
// "A Receber" is the bills view; anything else the income view.
View viewOfCaption(const QString& optReceitaCaption);
View otherView(View view);

// A record source: SQL with ? parameters and their values.
struct Source {
    QString sql;
    QVariantList params;
};

// Every entry whose kind contains one of the view's two words.
Source historySource(View view, bool newestFirst = false);
// The bills without any order, as the new-bill menus list them.
Source unorderedBillsSource();
// One month of the view's two kinds.
Source monthSource(View view, int year, int month, bool newestFirst);
// The month after (step 1) or before (step -1), across the year's end.
QPair<int, int> stepMonth(int year, int month, int step);
// The first day of a month and of the month after it: the range on data.
QPair<QDate, QDate> monthRange(int year, int month);

// The reminder lists of the book's activation: bills to pay (P) or to
// receive (R) dated today, or, with overdue bills (O), every bill up to today.
// Nothing when no flag is set.
std::optional<Source> reminderSource(bool payables, bool receivables, bool overdue, const QDate& today);

}
