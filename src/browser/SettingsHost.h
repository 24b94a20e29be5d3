#pragma once
#include <QColor>
#include <QString>

// What the settings page applies to the window that opened it: the browser,
// or the album, which shares the page.
struct SettingsValues {
    QString seconds;       // the slide-show pause, as typed
    QColor windowColor;    // around the picture
    QColor screenColor;    // the full-screen view
    QString thumbs;        // one of the seven size texts
    QString magnifier;     // "Sim" or "Não"
};

class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    virtual void applySettings(const SettingsValues& values) = 0;
};

// A stored colour number: red + 256 x green + 65536 x blue.
inline QColor colourFromNumber(qint64 number)
{
    const quint32 n = quint32(qint32(number));
    return QColor(int(n & 0xff), int((n >> 8) & 0xff), int((n >> 16) & 0xff));
}

inline qint64 numberFromColour(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * qint64(c.blue());
}
