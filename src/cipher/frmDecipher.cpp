/*
 * Shows text in two read-only boxes that keep their proportions as the window changes size. The
 * constructor places the boxes, Form_Load records the window's size and both rectangles, and each
 * later resizeEvent has rescale work out new rectangles from those records.
 */
#include "cipher/frmDecipher.h"

#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"

#include <QResizeEvent>
#include <QTextEdit>

frmDecipher::frmDecipher(QWidget* parent)
    : Form(parent)
{
    setObjectName(QStringLiteral("frmDecipher"));
    setCaption(QStringLiteral("Decifrador"));
    resize(Fmt::twips(7260), Fmt::twips(2820));

    // Text2 first, so Text1 lies over it.
    Text2 = new QTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(2670, 795, 1620, 840));
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(0, 0, 7215, 2775));
    // It only shows: typing there would go nowhere. Selecting and copying stay.
    Text1->setReadOnly(true);
    Text2->setReadOnly(true);
}

void frmDecipher::Form_Load()
{
    // Text1 is stretched over the window before the rectangles are recorded, so it goes on filling
    // the window at every later size.
    Text1->setGeometry(0, 0, width(), height());
    m_designSize = size();
    m_text1Design = Text1->geometry();
    m_text2Design = Text2->geometry();
}

void frmDecipher::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    rescale();
}

void frmDecipher::rescale()
{
    // Until Form_Load has run, m_designSize is the invalid default, and dividing by it would give
    // meaningless factors.
    if (m_designSize.isEmpty())
        return;
    const double sx = double(width()) / m_designSize.width();
    const double sy = double(height()) / m_designSize.height();
    // Scaling starts from the recorded rectangle, not the current one, so rounding errors do not
    // add up: with a recorded width of 400 and a window of 600, x = 100 becomes 150.
    auto scaled = [&](const QRect& r) {
        return QRect(qRound(r.x() * sx), qRound(r.y() * sy), qRound(r.width() * sx), qRound(r.height() * sy));
    };
    Text1->setGeometry(scaled(m_text1Design));
    Text2->setGeometry(scaled(m_text2Design));
}
