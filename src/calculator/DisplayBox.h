#pragma once
#include "calculator/CalcDisplay.h"

#include <QHash>
#include <QWidget>

// The calculator's display box: paints the display text right-aligned, 60
// twips from its right edge, in the window's colours, and hands its key
// releases on as the calculator's key codes. A text too long for the box is
// drawn smaller, so every digit and the sign show.
class DisplayBox : public QWidget, public CalcDisplay {
    Q_OBJECT
public:
    explicit DisplayBox(QWidget* parent = nullptr);

    void paintText(const QString& text) override;
    void takeFocus() override;
    QString text() const { return m_text; }
    // The face the text is drawn in: the box's own, or a smaller size of it
    // that fits the text.
    QFont textFont() const;
    // Where the text starts, in pixels from the left edge.
    int textLeft() const;

    // The calculator's code of a key (the keyboard's virtual-key numbers), 0 for
    // a key it does not take. The main keyboard's operators, "=" and ","
    // take the codes of their number-pad twins, so a laptop needs no pad.
    static int keyCode(int qtKey, Qt::KeyboardModifiers modifiers);

signals:
    void keyUp(int keyCode);
    void contextMenuAsked(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QString m_text;
    // What each key held down means, taken when it went down: "*" typed with
    // Shift stays "*" when Shift is let go before the key.
    QHash<quint64, int> m_held;
};
