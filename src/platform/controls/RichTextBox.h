#pragma once
#include <QTextEdit>

// The rich-text box: a text editor whose content is also read and written
// as rich-text markup through TextRTF (our own reader and writer). Text is
// the plain text. The read-only switch and the change signal are the
// editor's own (setReadOnly, textChanged); loading markup is one change.
class RichTextBox : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString TextRTF READ TextRTF WRITE setTextRTF)
    Q_PROPERTY(QString Text READ Text WRITE setText)
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString TextRTF() const;
    // Markup shows formatted; anything that is not markup shows as plain text.
    void setTextRTF(const QString& markup);
    QString Text() const;
    void setText(const QString& text);

    // The value a data control binds: the stored text is shown formatted,
    // and handed back exactly as it came until the user changes the content,
    // so showing a record never rewrites it.
    QString boundValue() const;
    void setBoundValue(const QString& stored);

private:
    QString m_stored;
    // Content put in by code since the value was bound.
    bool m_written = false;
};
