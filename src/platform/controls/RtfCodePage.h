#pragma once
#include <QChar>

// Code page 1252, the page \'xx escapes of rich text are written in.
// Spelled out so reading never depends on the machine's locale.
namespace RtfCodePage {
// The character of a byte; the five bytes 1252 leaves unassigned map to
// the C1 control of the same number.
QChar toUnicode(unsigned char byte);
// The byte of a character from 128 up; -1 when the page has none.
int fromUnicode(char16_t ch);
}
