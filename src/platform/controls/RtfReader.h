#pragma once
#include <QString>

class QTextDocument;

// Reads rich-text markup into a document: the formats the writer writes,
// \up and \dn as super- and subscript, \ucN with its fallbacks, and \'xx
// through code page 1252. Destinations it does not know ({\*\...}, info,
// style sheet, pictures, objects) are skipped and unknown control words
// ignored. Text that does not start with "{\rtf" is shown as plain text;
// damaged markup shows what could be read. Reading never fails.
//
// What one body builds is bounded, so a hostile or runaway body (a million
// empty paragraphs) cannot stall the window or eat its memory: past the
// bounds the rest is left out and read() says so.
class RtfReader {
public:
    static constexpr int MaxParagraphs = 20000;
    static constexpr int MaxCharacters = 2000000;
    // Entries kept of the font and colour tables.
    static constexpr int MaxTableEntries = 4096;

    static bool isRtf(const QString& text);
    // Replaces the document's content; one change for its listeners. False
    // when the body passed a bound and only its beginning was read.
    static bool read(const QString& markup, QTextDocument* document);
};
