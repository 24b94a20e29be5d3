#include "platform/controls/FieldKeys.h"

#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

bool hasDefaultButton(const QWidget* window)
{
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->isEnabled() && b->isVisibleTo(window) && b->window() == window)
            return true;
    return false;
}

// One filter per field carries both rules.
class FieldKeyFilter : public QObject {
public:
    explicit FieldKeyFilter(QWidget* field)
        : QObject(field)
    {
        setObjectName(QStringLiteral("corvane_fieldKeys"));
        field->installEventFilter(this);
    }

    static FieldKeyFilter* of(QWidget* field)
    {
        auto* f = field->findChild<FieldKeyFilter*>(QStringLiteral("corvane_fieldKeys"),
                                                    Qt::FindDirectChildrenOnly);
        return f ? f : new FieldKeyFilter(field);
    }

    bool enterMoves = false;
    bool digits = false;
    bool browsing = false;
    QString alsoAllowed;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (browsing && changesText(*key)) {
            Dialogs::beep();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        bool dropped = false;
        // Enter goes on to a default button when the window has one.
        const bool toDefault = enter && hasDefaultButton(static_cast<QWidget*>(watched)->window());
        if (digits && !toDefault && !judgedByValidator(watched, *key) && !FieldKeys::isDigitKey(*key, alsoAllowed)) {
            Dialogs::beep();
            dropped = true;
        }
        if (enterMoves && enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QCoreApplication::sendEvent(watched, &tab);
            // Enter that reaches the default button presses it: the last
            // field of a dialog confirms it.
            auto* next = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (next && next != watched && next->isDefault() && next->isEnabled())
                next->click();
            return true;
        }
        return dropped;
    }

private:
    // Keys that would change a field's text; Enter, Tab, Escape, moves,
    // copying and the Alt letters of buttons go on as always.
    static bool changesText(const QKeyEvent& key)
    {
        if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
            return true;
        if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Undo)
            || key.matches(QKeySequence::Redo) || key.matches(QKeySequence::DeleteEndOfWord)
            || key.matches(QKeySequence::DeleteStartOfWord) || key.matches(QKeySequence::DeleteEndOfLine))
            return true;
        const QString text = key.text();
        if (text.isEmpty() || !text[0].isPrint())
            return false;
        // Ctrl shortcuts type nothing; Ctrl with Alt is the AltGr of some keyboards, which does type.
        const Qt::KeyboardModifiers mods = key.modifiers();
        if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier))
            return false;
        return !mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::ControlModifier);
    }

    // A paste into a field with a validator: the validator keeps what it
    // can of the pasted text, or refuses it with a beep.
    static bool judgedByValidator(QObject* watched, const QKeyEvent& key)
    {
        const auto* edit = qobject_cast<QLineEdit*>(watched);
        return edit && edit->validator() && key.matches(QKeySequence::Paste);
    }
};

} // namespace

namespace FieldKeys {

void enterMovesNext(QWidget* field)
{
    FieldKeyFilter::of(field)->enterMoves = true;
}

void digitsOnly(QWidget* field, const QString& alsoAllowed)
{
    auto* f = FieldKeyFilter::of(field);
    f->digits = true;
    f->alsoAllowed = alsoAllowed;
}

void browsing(QLineEdit* field, bool on)
{
    FieldKeyFilter::of(field)->browsing = on;
    field->setReadOnly(on);
}

void computed(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
}

bool isDigitKey(const QKeyEvent& key, const QString& alsoAllowed)
{
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:    // types nothing, though X11 gives it the text "\x7f"
    case Qt::Key_Escape:    // nor does Escape ("\x1b"): it goes on to close the dialog
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;   // a character too, and not a digit
    default:
        break;
    }
    // A paste passes only when the clipboard holds nothing the field refuses.
    if (key.matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        for (const QChar c : pasted)
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || alsoAllowed.contains(c)))
                return false;
        return !pasted.isEmpty();
    }
    const QString text = key.text();
    if (text.isEmpty())
        return true;    // moves or deletes, types nothing
    // Ctrl shortcuts (select all, copy, undo) type nothing either; Ctrl with
    // Alt is the AltGr of some keyboards, which does type.
    if (key.modifiers().testFlag(Qt::ControlModifier) && !key.modifiers().testFlag(Qt::AltModifier))
        return true;
    const QChar c = text[0];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || alsoAllowed.contains(c);
}

} // namespace FieldKeys
