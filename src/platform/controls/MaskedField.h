#pragma once
#include "platform/controls/InputMask.h"

#include <QLineEdit>

// The masked edit field. Its text() always has the mask's shape: the
// separators and the prompt character for each position not yet typed
// ("05/0_/____"), also after setText() through a plain QLineEdit pointer,
// so data binding and the forms read the same text. Without a mask it is a
// free text field of at most setMaxLength() characters. While it lacks the focus it shows
// formattedText() when a display format is set.
class MaskedField : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedField(QWidget* parent = nullptr);

    // "99/99/9999", "99:99", "##/##/####"; empty for free text.
    void setEditMask(const QString& mask);
    QString editMask() const { return m_maskText; }
    void setPromptChar(QChar prompt);
    QChar promptChar() const { return m_mask.prompt(); }
    // With a mask the length is the mask's; without, the free text's length
    // in characters (FieldInput::limitLength).
    void setMaxLength(int length);

    // The text put into the mask's shape; the cursor goes to the start.
    void setText(const QString& text);

    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return m_format; }
    // The text as the display format shows it; empty while nothing is typed.
    QString formattedText() const;
    // True when some position holds a typed character.
    bool hasInput() const;

    // Selection as the forms use it: a start, a length, and the selected
    // text, whose replacement types the new text into the mask.
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    void setSelText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void applyMask();
    void reshape();
    // Replaces the text with a masked edit result and puts the cursor.
    void commit(const QString& text, int cursor);

    InputMask m_mask;
    QString m_maskText;
    QString m_format;
    int m_freeMaxLength = 32767;
    bool m_reshaping = false;
};
