#pragma once
#include <QString>
#include <QStringList>

// The desktop's "open" of a web address or a local document. Web addresses
// come from a setting, so only http and https ones are opened; a local
// document goes as a file address, never through a shell string.
namespace Shell {

class Opener {
public:
    virtual ~Opener() = default;
    virtual bool openUrl(const QString& address) = 0;
};

// Records what was opened (tests).
class FakeOpener : public Opener {
public:
    bool openUrl(const QString& address) override
    {
        m_opened << address;
        return true;
    }
    const QStringList& opened() const { return m_opened; }

private:
    QStringList m_opened;
};

// True for an absolute http or https address with a host.
bool isWebAddress(const QString& address);
// Opens a web address in the default browser; false for anything else.
bool openWebAddress(const QString& address);

// Opens a local document with the desktop's program for it, as a file
// address (never through a shell string). False for an empty path.
bool openLocalFile(const QString& path);

// The opener in use; nullptr puts back the desktop's.
void setOpener(Opener* opener);

}
