#pragma once
#include <QString>
#include <QStringList>

// The desktop's "open" of a web address. Only http and https addresses are
// opened: the address comes from a setting and must not start a program
// or open a local file.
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

// The opener in use; nullptr puts back the desktop's.
void setOpener(Opener* opener);

}
