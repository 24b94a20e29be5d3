#pragma once
#include "platform/forms/Form.h"
#include "support/TabWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// What every dialog promises the keyboard, checked from its first field:
// Tab visits `stops` in this order (the fields in reading order, then the
// buttons that help them), and Enter presses `defaultButton` (in
// `enterFrom`, where Enter in the first field moves on to the next). Enter
// runs the button's action, so this comes last for a dialog.
inline void expectDialogKeys(Form& dialog, const QStringList& stops, const char* defaultButton,
                             const char* enterFrom = nullptr)
{
    QWidget* first = dialog.focusWidget();
    ASSERT_NE(first, nullptr);
    // A dialog counts as active with the window it belongs to: wait until
    // the keys reach the dialog itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }))
        << "the keyboard is in " << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "no window")
        << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    first->setFocus(Qt::TabFocusReason);
    if (!stops.isEmpty()) {
        QStringList seen = tabStops(int(stops.size()), [](QWidget* w) {
            return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        });
        for (QString& s : seen)
            s = s.toLower();
        QStringList wanted = stops;
        for (QString& s : wanted)
            s = s.toLower();
        EXPECT_EQ(seen.join(QLatin1Char(' ')), wanted.join(QLatin1Char(' ')));
    }
    if (!defaultButton)
        return;
    // Of a control array's buttons (one name), the one drawn as the default.
    QAbstractButton* button = nullptr;
    for (auto* b : dialog.findChildren<QAbstractButton*>()) {
        if (b->objectName().compare(QLatin1String(defaultButton), Qt::CaseInsensitive) != 0 || !b->isVisibleTo(&dialog))
            continue;
        auto* push = qobject_cast<QPushButton*>(b);
        if (!button || (push && push->isDefault()))
            button = b;
    }
    ASSERT_NE(button, nullptr) << defaultButton;
    int pressed = 0;
    const auto counting = QObject::connect(button, &QAbstractButton::clicked, button, [&pressed] { ++pressed; });
    QWidget* at = enterFrom ? dialog.control(QLatin1String(enterFrom)) : first;
    ASSERT_NE(at, nullptr) << enterFrom;
    at->setFocus(Qt::TabFocusReason);
    QTest::keyClick(at, Qt::Key_Return);
    QObject::disconnect(counting);
    EXPECT_EQ(pressed, 1) << "Enter presses " << defaultButton;
}
