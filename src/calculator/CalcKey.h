#pragma once
#include <QPushButton>

// A keypad key that can be unavailable for the value shown (MR with an empty
// memory, sen-1 and cos-1 outside -1 to 1) without leaving the Tab order:
// it looks greyed and a click or Space does nothing, but Tab still stops on
// it, so the number of Tabs to a key never depends on the value shown.
class CalcKey : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    void setAvailable(bool available);
    bool isAvailable() const { return m_available; }

protected:
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_available = true;
};
