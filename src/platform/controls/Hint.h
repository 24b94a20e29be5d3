#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>

// The hint rule of the toolbars: entering a button that carries a hint
// writes it into the form's status label, leaving clears the label.
class Hint {
public:
    void setText(const QString& text) { m_text = text; }
    QString text() const { return m_text; }
    void setStatusLabel(QLabel* label) { m_label = label; }
    QLabel* statusLabel() const { return m_label; }

    void entered() const
    {
        if (m_label && !m_text.isEmpty())
            m_label->setText(m_text);
    }
    void left() const
    {
        if (m_label && !m_text.isEmpty())
            m_label->clear();
    }

private:
    QString m_text;
    QPointer<QLabel> m_label;
};
