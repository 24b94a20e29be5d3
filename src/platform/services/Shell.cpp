/*
 * Hands web addresses and local files to the desktop through a replaceable opener. Both open
 * functions look up the opener at each call and fall back on the desktop's own while none is set.
 */
#include "platform/services/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Shell {

namespace {

class DesktopOpener : public Opener {
public:
    bool openUrl(const QString& address) override
    {
        return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
    }
};

Opener*& current()
{
    static Opener* o = nullptr;
    return o;
}

}

bool isWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool openWebAddress(const QString& address)
{
    if (!isWebAddress(address))
        return false;
    static DesktopOpener desktop;
    Opener& opener = current() ? *current() : desktop;
    return opener.openUrl(address.trimmed());
}

bool openLocalFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    static DesktopOpener desktop;
    Opener& opener = current() ? *current() : desktop;
    // Encoded in full because DesktopOpener parses strictly: a blank becomes %20.
    return opener.openUrl(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

void setOpener(Opener* opener)
{
    current() = opener;
}

}
