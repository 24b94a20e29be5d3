// A copy that stops midway and waits to be killed: the partial file it
// leaves is what the next copy or the browser's next start must clear.
// Usage: corvane_copy_helper <source> <target>
#include "browser/FileTransfer.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <unistd.h>

namespace {

bool stallMidway(QFile& in, QFile& out)
{
    const QByteArray half = in.read(qMax<qint64>(1, in.size() / 2));
    if (out.write(half) != half.size() || !out.flush())
        return false;
    std::puts("copiando");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    FileTransfer::setCopyStep(stallMidway);
    const auto r = FileTransfer::copyFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), false);
    return r == FileTransfer::Result::Done ? 0 : 1;
}
