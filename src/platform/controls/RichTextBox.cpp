#include "platform/controls/RichTextBox.h"

#include "platform/controls/RtfReader.h"
#include "platform/controls/RtfWriter.h"

RichTextBox::RichTextBox(QWidget* parent)
    : QTextEdit(parent)
{
    // A paste comes in as plain text: pictures and tables it could bring
    // have no place in the markup and would be lost at the next save.
    setAcceptRichText(false);
}

QString RichTextBox::TextRTF() const
{
    return RtfWriter::write(*document());
}

void RichTextBox::setTextRTF(const QString& markup)
{
    RtfReader::read(markup, document());
    m_written = true;
}

QString RichTextBox::Text() const
{
    return toPlainText();
}

void RichTextBox::setText(const QString& text)
{
    setPlainText(text);
    m_written = true;
}

QString RichTextBox::boundValue() const
{
    if (!document()->isModified() && !m_written)
        return m_stored;
    // Emptied by the user: nothing to store.
    return document()->isEmpty() ? QString() : TextRTF();
}

void RichTextBox::setBoundValue(const QString& stored)
{
    RtfReader::read(stored, document());
    m_stored = stored;
    m_written = false;
}
