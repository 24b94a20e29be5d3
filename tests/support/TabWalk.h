#pragma once
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>

// The controls Tab stops on, from the one with the keyboard: each one's
// object name, or the name the caller gives it (a control inside a bigger one).
inline QStringList tabStops(int count, const std::function<QString(QWidget*)>& nameOf = {})
{
    QStringList stops;
    for (int i = 0; i < count; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            break;
        stops << (nameOf ? nameOf(at) : at->objectName());
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return stops;
}

// Walks Tab `count` times from the control with the keyboard, that one
// included: the names of the filled one-line fields that took the keyboard
// without their whole text selected, where typing would not replace it.
inline QStringList filledFieldsNotSelected(int count)
{
    QStringList found;
    for (int i = 0; i < count; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            break;
        const QString text = at->property("text").toString();
        const bool field = at->inherits("QLineEdit") && !at->property("readOnly").toBool();
        if (field && !text.isEmpty() && at->property("selectedText").toString() != text)
            found << at->objectName();
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return found;
}
