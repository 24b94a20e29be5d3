#pragma once
#include "platform/controls/Hint.h"

#include <QFrame>
#include <QPushButton>

// The 3D command button: caption and/or picture, a tag, mouse-enter and
// mouse-exit signals and the toolbar's hint rule. Tab reaches it, Space or
// Enter presses it, and the `&` letter of its caption works with Alt.
class Button3D : public QPushButton {
    Q_OBJECT
public:
    explicit Button3D(QWidget* parent = nullptr);
    explicit Button3D(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setPicture(const QIcon& picture) { setIcon(picture); }

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    void setHint(const QString& hint) { m_hint.setText(hint); }
    QString hint() const { return m_hint.text(); }
    void setStatusLabel(QLabel* label) { m_hint.setStatusLabel(label); }

signals:
    void mouseEnter();
    void mouseExit();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_tag;
    Hint m_hint;
    bool m_inside = false;
};

// An engraved line, horizontal or vertical after its longer side.
class Line3D : public QFrame {
    Q_OBJECT
public:
    explicit Line3D(QWidget* parent = nullptr);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_tag;
};

// A raised (or inset) panel that holds other controls.
class Panel3D : public QFrame {
    Q_OBJECT
public:
    explicit Panel3D(QWidget* parent = nullptr);
    void setInset(bool inset);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

private:
    QString m_tag;
};
