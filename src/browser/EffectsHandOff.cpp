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
    const QString tail = QLatin1Char('/') + name;
    // A folder named like the file ("/x/a.jpg/a.jpg") must not become the file's place: saving goes there.
    if (!name.isEmpty() && path.endsWith(tail))
        return path.chopped(tail.size());
    const qsizetype at = path.indexOf(tail);
    return at < 0 ? QString() : path.left(at);
}

}
