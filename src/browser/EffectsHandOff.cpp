#include "browser/EffectsHandOff.h"

namespace EffectsHandOff {

namespace {
Window& registered()
{
    static Window window;
    return window;
}
}

void setWindow(Window window)
{
    registered() = std::move(window);
}

bool open(const Request& request)
{
    if (!registered())
        return false;
    registered()(request);
    return true;
}

QString folderOf(const QString& path, const QString& name)
{
    if (path.isEmpty())
        return {};
    const qsizetype at = path.indexOf(QLatin1Char('/') + name);
    return at < 0 ? QString() : path.left(at);
}

}
