#pragma once
#include "platform/controls/MonthCalendar.h"

#include <QAbstractItemView>
#include <QString>
#include <QTest>

// Types into a month calendar's days as the user does, key by key, then
// the ending key (none with Qt::Key_unknown).
inline void typeIntoCalendar(MonthCalendar* calendar, const QString& keys, Qt::Key ending = Qt::Key_Return)
{
    auto* days = calendar->findChild<QAbstractItemView*>();
    days->setFocus();
    for (const QChar c : keys)
        QTest::keyClick(days, c.toLatin1());
    if (ending != Qt::Key_unknown)
        QTest::keyClick(days, ending);
}
