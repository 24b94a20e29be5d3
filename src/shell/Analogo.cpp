/*
 * Draws a small clock that follows the time while its timer runs and offers a menu to stop it or
 * set an alarm. Each tick works out three hand lines in twips and asks for a repaint; painting
 * only scales and draws the stored lines, so it never reads the clock itself. A left click opens
 * the menu, whose two actions lead back into this class.
 */
#include "shell/Analogo.h"

#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "shell/alarm/formAlarme.h"

#include <QPlainTextEdit>

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

// Turns a dial value into a point around the centre. The 90 degrees taken off put zero at the top
// instead of at the right: 3 of 12 gives 90 - 90 = 0 degrees, so a length of 120 ends at about
// (345, 220).
QPointF Analogo::handEnd(int value, int divisor, double length)
{
    // The face was drawn with 3.1416 for pi; keep it so the hands stand where they always did.
    const double angle = (double(value) * 360.0 / divisor - 90.0) * 3.1416 / 180.0;
    return QPointF(float(CentreX + length * std::cos(angle)), float(CentreY + length * std::sin(angle)));
}

Analogo::Analogo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Analogo1"));
    setFixedSize(Fmt::twips(WidthTwips), Fmt::twips(HeightTwips));
    m_menu = std::make_unique<QMenu>(QStringLiteral("Relogio"));
    m_menu->setObjectName(QStringLiteral("mnuRelog"));
    m_deslig = m_menu->addAction(QStringLiteral("Desligar Relógio"));
    m_deslig->setObjectName(QStringLiteral("mnuDeslig"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSep"));
    m_alarm = m_menu->addAction(QStringLiteral("Ativar Alarme"));
    m_alarm->setObjectName(QStringLiteral("mnuAlarm"));
    connect(m_deslig, &QAction::triggered, this, &Analogo::mnuDeslig_Click);
    connect(m_alarm, &QAction::triggered, this, &Analogo::mnuAlarm_Click);

    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &Analogo::Timer1_Timer);
    m_timer.start();
    // Drawn once without recording the time, so the first tick draws again.
    drawHands(Clock::time());
}

void Analogo::setReloj(int value)
{
    m_reloj = value > 3 ? 0 : value;
    update();
}

void Analogo::setClick_style(int value)
{
    m_clickStyle = value > 1 ? 0 : value;
}

// The hour needs no reduction to 12, because a full turn changes nothing: 15 of 12 gives 450 - 90
// = 360 degrees, the same place as 3.
void Analogo::drawHands(const QTime& t)
{
    const QPointF centre(CentreX, CentreY);
    m_hands[0] = QLineF(centre, handEnd(t.hour(), 12, 120));
    m_hands[1] = QLineF(centre, handEnd(t.minute(), 60, 170));
    m_hands[2] = QLineF(centre, handEnd(t.second(), 60, 200));
    update();
}

void Analogo::Timer1_Timer()
{
    const QTime now = Clock::time();
    // Milliseconds are dropped so that the two ticks falling within one second compare equal and
    // the second one repaints nothing.
    const QTime second(now.hour(), now.minute(), now.second());
    if (second == m_lastDrawn)
        return;
    drawHands(second);
    m_lastDrawn = second;
}

void Analogo::Fondo_Click()
{
    if (m_clickStyle != 0)
        return;
    // The text is chosen just before the menu opens, since the same action both stops and starts
    // the clock.
    m_deslig->setText(m_running ? QStringLiteral("Desligar Relógio") : QStringLiteral("Ligar Relógio"));
    m_menu->popup(QCursor::pos());
}

// A stopped clock keeps its last hands on the dial; once started again, the next tick brings them
// to the present time.
void Analogo::mnuDeslig_Click()
{
    if (m_running) {
        m_timer.stop();
        m_running = false;
    } else {
        m_timer.start();
        m_running = true;
    }
}

void Analogo::mnuAlarm_Click()
{
    auto& alarm = Forms::get<formAlarme>();
    alarm.txTexto->setPlainText(QStringLiteral("Digite Aqui o Compromisso"));
    alarm.showModeless(Forms::OwnsItself);
}

QSize Analogo::sizeHint() const
{
    return QSize(Fmt::twips(WidthTwips), Fmt::twips(HeightTwips));
}

void Analogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the drawing uses twips, the unit of the stored hands; pen widths are scaled
    // along with it.
    const double scale = 1.0 / Fmt::TwipsPerPixel;
    p.scale(scale, scale);
    // The face: a plain dial with hour marks (the faces beyond index 0 fall back to it).
    p.setPen(QPen(QColor(60, 60, 60), 15));
    p.setBrush(QColor(250, 248, 240));
    p.drawEllipse(QPointF(CentreX, CentreY), 220, 220);
    for (int h = 0; h < 12; ++h) {
        const QPointF outer = handEnd(h, 12, 205);
        // Hours 0, 3, 6 and 9 get marks 40 twips long, the others 20.
        const QPointF inner = handEnd(h, 12, h % 3 == 0 ? 165 : 185);
        p.drawLine(inner, outer);
    }
    const QColor colours[3] = {Qt::black, Qt::blue, Qt::red};
    const int widths[3] = {30, 22, 12};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(colours[i], widths[i], Qt::SolidLine, Qt::RoundCap));
        p.drawLine(m_hands[i]);
    }
}

void Analogo::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Fondo_Click();
    QWidget::mousePressEvent(e);
}

void Analogo::resizeEvent(QResizeEvent* e)
{
    // The clock keeps its size whatever the container asks for.
    QWidget::resizeEvent(e);
    // The test ends the recursion: setFixedSize can cause another resize event, which then finds
    // the right size.
    if (size() != sizeHint())
        setFixedSize(sizeHint());
}
