/*
 * Turns a list of file names into image files: the names after the folder are drawn one at a time
 * and written there, stopping at the first that cannot be drawn or saved, so earlier pictures stay
 * on disk.
 */
#include "Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QTextStream>

// picturegen <folder> <file>...   draws each named picture into the folder
// picturegen --list               names every picture it can draw
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Tested before the count below, since --list alone is one argument and would otherwise get
    // the usage message.
    if (args.value(0) == QStringLiteral("--list")) {
        for (const QString& name : pictureNames())
            out << name << '\n';
        return 0;
    }
    if (args.size() < 2) {
        err << "usage: picturegen <folder> <file>... | --list\n";
        return 2;
    }
    const QDir folder(args.takeFirst());
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "cannot create " << folder.path() << '\n';
        return 1;
    }
    for (const QString& name : args) {
        const QImage image = drawPicture(name);
        if (image.isNull()) {
            err << "no drawing for " << name << '\n';
            return 1;
        }
        // The name's suffix selects the image format.
        QImageWriter writer(folder.filePath(name));
        if (name.endsWith(QStringLiteral(".jpg")))
            writer.setQuality(92);
        if (!writer.write(image)) {
            err << name << ": " << writer.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}
