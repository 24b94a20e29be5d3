#pragma once
#include <QPlainTextEdit>

// A multi-line text box with a longest length, as the agenda's subject and
// details boxes have: typing or pasting past the length is refused, while
// text put in by code (a stored record) is shown whole. The length counts
// characters as the books do (an emoji is one), and a paste cut at it keeps
// every character whole.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

    // The height at which every line of the text shows at the box's present
    // width (at least one line), frame and margins included.
    int heightForText() const;

signals:
    // A key that would change the text came to the box while it takes no
    // edits, so its window can say why.
    void editRefused();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Pastes and drops: text only, and only into a box that takes edits.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    static bool changesText(const QKeyEvent* e);
    // Characters that may still be typed over the current selection.
    int room() const;

    int m_maxLength = 0; // 0: no limit
};
