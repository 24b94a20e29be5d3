#include "platform/controls/FieldKeys.h"

#include "platform/forms/Dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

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
    QString alsoAllowed;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        bool dropped = false;
        if (digits && !FieldKeys::isDigitKey(*key, alsoAllowed)) {
            Dialogs::beep();
            dropped = true;
        }
        if (enterMoves && enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
        return dropped;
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

bool isDigitKey(const QKeyEvent& key, const QString& alsoAllowed)
{
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:    // types nothing, though X11 gives it the text "\x7f"
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;   // a character too, and not a digit
    default:
        break;
    }
    // Pasting would bring in whatever the clipboard holds.
    if (key.matches(QKeySequence::Paste))
        return false;
    const QString text = key.text();
    if (text.isEmpty())
        return true;    // moves or deletes, types nothing
    const QChar c = text[0];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || alsoAllowed.contains(c);
}

} // namespace FieldKeys
