#pragma once
#include <QLineF>
#include <QMenu>
#include <memory>
#include <QPointF>
#include <QTime>
#include <QTimer>
#include <QWidget>

// The launcher's small analog clock. Geometry is kept in twips, as the face
// was designed, and scaled to pixels only when painting.
class Analogo : public QWidget {
    Q_OBJECT
public:
    static constexpr double CentreX = 225;
    static constexpr double CentreY = 220;
    static constexpr int WidthTwips = 510;
    static constexpr int HeightTwips = 480;

    // End of a hand (twips from the control's top left) for a value on a dial of `divisor` steps.
    static QPointF handEnd(int value, int divisor, double length);

    explicit Analogo(QWidget* parent = nullptr);

    int Reloj() const { return m_reloj; }
    void setReloj(int value);
    int Click_style() const { return m_clickStyle; }
    void setClick_style(int value);

    bool isRunning() const { return m_running; }
    QLineF Horas() const { return m_hands[0]; }
    QLineF Minutos() const { return m_hands[1]; }
    QLineF Segundos() const { return m_hands[2]; }
    QTime lastDrawn() const { return m_lastDrawn; }
    QMenu* mnuRelog() const { return m_menu.get(); }
    QAction* mnuDeslig() const { return m_deslig; }

    // One tick of the clock's timer.
    void Timer1_Timer();
    void Fondo_Click();
    void mnuDeslig_Click();
    void mnuAlarm_Click();
    QAction* mnuAlarm() const { return m_alarm; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void drawHands(const QTime& t);

    // Its child, as every timer of a window, so whoever drives the window's timers finds it.
    QTimer m_timer{this};
    // No parent: the menu takes the desktop's colours, not the black of the
    // picture the clock sits on.
    std::unique_ptr<QMenu> m_menu;
    QAction* m_deslig;
    QAction* m_alarm;
    bool m_running = true;
    QTime m_lastDrawn = QTime(0, 0, 0);
    int m_reloj = 0;
    int m_clickStyle = 0;
    QLineF m_hands[3];
};
