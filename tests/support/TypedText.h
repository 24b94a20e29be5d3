#pragma once
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

// Texts that meet a field's limit, and the roads a user brings them in by.
namespace TypedText {

inline QString emoji() { return QStringLiteral("\U0001F600"); }

// n letters, a to z over and over.
inline QString letters(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QLatin1Char(char('a' + i % 26));
    return out;
}

// One key a character, as a keyboard or an emoji picker delivers it: an
// emoji comes as one key holding both of its halves.
inline void type(QWidget* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QCoreApplication::sendEvent(box, &release);
        i += n - 1;
    }
}

// Ctrl+V with the text on the clipboard.
inline void paste(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

struct Row { const char* name; QString in; QString kept; };

// A field of `limit` characters: ASCII, accents, an emoji at the limit and
// one past it, each with what the field keeps.
inline QList<Row> rowsFor(int limit)
{
    const QString accents = QStringLiteral("ção");
    return {
        {"ASCII one past", letters(limit + 1), letters(limit)},
        {"accents at the limit", letters(limit - 3) + accents, letters(limit - 3) + accents},
        {"an emoji at the limit", letters(limit - 1) + emoji(), letters(limit - 1) + emoji()},
        {"an emoji one past", letters(limit) + emoji(), letters(limit)},
    };
}

}
