/*
 * Keeps one slot for each side and passes calls through to it when it is filled; a later
 * registration replaces the earlier one.
 */
#include "browser/EffectsHandOff.h"

namespace EffectsHandOff {

namespace {
// A static inside a function is built on first use, so a registration made during static
// initialization finds it ready.
Window& registered()
{
    static Window window;
    return window;
}

Browser& browser()
{
    static Browser b;
    return b;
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

void setBrowser(Browser b)
{
    browser() = std::move(b);
}

GiveBack giveBack(const QString& path, const FileStamp& stamp, const QImage& picture)
{
    // Calling an empty std::function throws, hence the test before the call.
    if (!browser().takeBack)
        return GiveBack::NoBrowser;
    return browser().takeBack(path, stamp, picture) ? GiveBack::Taken : GiveBack::ShowsAnotherFile;
}

void saved(const QString& path)
{
    if (browser().fileSaved)
        browser().fileSaved(path);
}

QString folderOf(const QString& path, const QString& name)
{
    if (path.isEmpty())
        return {};
    const QString tail = QLatin1Char('/') + name;
    // A folder named like the file ("/x/a.jpg/a.jpg") must not become the file's place: saving goes there.
    if (!name.isEmpty() && path.endsWith(tail))
        return path.chopped(tail.size());
    // With the name "a.jpg", "/x/a.jpg.bak/b" gives "/x": the match need not end a path part.
    const qsizetype at = path.indexOf(tail);
    return at < 0 ? QString() : path.left(at);
}

}
