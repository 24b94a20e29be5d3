#pragma once
#include <QString>

class QTextDocument;

// Reads rich-text markup into a document: the formats the writer writes,
// \up and \dn as super- and subscript, \ucN with its fallbacks, and \'xx
// through code page 1252. Destinations it does not know ({\*\...}, info,
// style sheet, pictures, objects) are skipped and unknown control words
// ignored. Text that does not start with "{\rtf" is shown as plain text;
// damaged markup shows what could be read. Reading never fails.
class RtfReader {
public:
    static bool isRtf(const QString& text);
    // Replaces the document's content; one change for its listeners.
    static void read(const QString& markup, QTextDocument* document);
};
