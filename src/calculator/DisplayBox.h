#pragma once
#include "calculator/CalcDisplay.h"

#include <QWidget>

// The calculator's display box: paints the display text right-aligned, 60
// twips from its right edge, in the window's colours, and hands its key
// releases on as the calculator's key codes.
class DisplayBox : public QWidget, public CalcDisplay {
    Q_OBJECT
public:
    explicit DisplayBox(QWidget* parent = nullptr);

    void paintText(const QString& text) override;
    void takeFocus() override;
    QString text() const { return m_text; }
    // Where the text starts, in pixels from the left edge (negative when it
    // runs off the box).
    int textLeft() const;

    // The calculator's code of a key (the keyboard's virtual-key numbers), 0 for
    // a key it does not take: the main keyboard's operators are not taken.
    static int keyCode(int qtKey, Qt::KeyboardModifiers modifiers);

signals:
    void keyUp(int keyCode);
    void contextMenuAsked(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QString m_text;
};
