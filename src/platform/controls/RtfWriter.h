#pragma once
#include <QString>

class QTextDocument;

// Writes a document as rich-text markup: fonts, sizes, bold, italic,
// underline, colours, super- and subscript, indents, alignment, paragraphs,
// line breaks and tabs.
//
// The markup holds printable 7-bit characters only (32 to 126): the upper
// half of code page 1252 goes out as \'xx, anything else as \uN with the
// stand-in \'3f, and there is no raw line break, tab or control character.
// Raised and lowered text each stand in a group ({\super …}, {\sub …}). So the wheel cipher,
// which knows only those characters, covers every character of a body.
class RtfWriter {
public:
    static QString write(const QTextDocument& document);
    // A run of text as the writer puts it into the markup (its escapes), so a
    // search can look for a word the way it is stored.
    static QString escapeText(const QString& text);
};
