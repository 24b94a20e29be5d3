// The arrangement of the contacts window: the rules run on the controls'
// rectangles in twips, and only what they changed is written back, so the
// proportional resizer keeps every other placement.
#include "contacts/ContactsLayout.h"
#include "contacts/formContatos.h"

#include "platform/controls/FormResizer.h"
#include "platform/format/TextRules.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>

namespace {
constexpr float Tw = float(Fmt::TwipsPerPixel);
int px(float twips)
{
    return int(std::lround(twips / Tw));
}
}

void formContatos::ArrangeContactsLayout()
{
    auto widgetFor = [this](const QString& name) -> QWidget* {
        for (int i : button1.indices())
            if (name == ContactsLayout::buttonKey(i))
                return button1(i);
        return control(name);
    };
    ContactsLayout::Boxes before;
    for (const QString& name : ContactsLayout::controls())
        if (const QWidget* w = widgetFor(name)) {
            const QRect g = w->geometry();
            before.insert(name, {g.x() * Tw, g.y() * Tw, g.width() * Tw, g.height() * Tw});
        }
    ContactsLayout::Boxes after = before;
    ContactsLayout::arrange(after);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        const ContactsLayout::Box& b = it.value();
        const QRect target(px(b.left), px(b.top), px(b.width), px(b.height));
        QWidget* w = widgetFor(it.key());
        if (w && w->geometry() != target)
            w->setGeometry(target);
    }
}

void formContatos::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The resizer has scaled the controls by now; the rules fix the rest.
    if (isMinimized() || !Resize1->isEnabled())
        return;
    ShowContactSignIcon();
    ArrangeContactsLayout();
    m_photoTimer->start();
}
