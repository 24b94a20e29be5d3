#pragma once
#include "platform/controls/Hint.h"

#include <QFrame>
#include <QToolButton>
#include <QString>

class QLabel;

// The strip that holds a window's toolbar buttons, separators and status
// label. Its children are placed by the form (left after left, as the
// windows lay out their bars).
class ToolBar : public QFrame {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);
    // Every ToolButton inside writes its hint into this label.
    void setStatusLabel(QLabel* label);
};

// A flat toolbar button with a caption, a picture or both, a tag, and
// mouse-enter and mouse-exit signals. A disabled button takes no pointer
// events, as the forms expect. Tab reaches it and Space or Enter presses
// it, but a click leaves the focus where it was (a format button must not
// take it from the text it formats); the `&` letter of its caption works
// with Alt.
class ToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolButton(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    void setPicture(const QIcon& picture);
    QIcon picture() const { return icon(); }

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    void setHint(const QString& hint) { m_hint.setText(hint); }
    QString hint() const { return m_hint.text(); }
    void setStatusLabel(QLabel* label) { m_hint.setStatusLabel(label); }

    bool isPointerInside() const { return m_inside; }

    // Where a menu this button opens pops up: at the pointer after a click
    // on the button, below the button when the keyboard pressed it last.
    QPoint popupPoint() const;

signals:
    void mouseEnter();
    void mouseExit();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void updateStyle();

    QString m_tag;
    Hint m_hint;
    bool m_inside = false;
    bool m_byKeyboard = false;
};

// The thin groove between groups of toolbar buttons.
class ToolSeparator : public QFrame {
    Q_OBJECT
public:
    explicit ToolSeparator(QWidget* parent = nullptr);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_tag;
};
