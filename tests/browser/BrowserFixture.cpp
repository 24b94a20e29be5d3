/*
 * Gives each test a fresh folder as the process's current one and puts the old one back
 * afterwards. The window reads thumbnails and pictures off its thread, so a test starts an action
 * and then calls the matching wait, which runs the event loop until the work ends or time runs
 * out. The writers put files below the same folder, making subfolders as needed.
 */
#include "BrowserFixture.h"

#include "browser/frmPortfolio.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>

#include <functional>

void BrowserFixture::SetUp()
{
    IpcFixture::SetUp();
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(folder());
}

// The current folder belongs to the whole process, so leaving it changed would reach the tests
// that follow.
void BrowserFixture::TearDown()
{
    IpcFixture::TearDown();
    QDir::setCurrent(m_oldCurrent);
}

frmPortfolio& BrowserFixture::window()
{
    auto& w = Forms::get<frmPortfolio>();
    w.show();
    return w;
}

namespace {

// Runs events while the window works off its thread, at most ms.
bool waitWhile(const std::function<bool()>& busy, int ms)
{
    QDeadlineTimer deadline(ms);
    // The work is checked before the clock, so work that ends in the last round still counts as
    // success. The extra round of events afterwards delivers what finishing has queued.
    while (busy()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    return true;
}

}

bool BrowserFixture::waitForStrip(frmPortfolio& w, int ms)
{
    return waitWhile([&w] { return w.isBuildingThumbnails(); }, ms);
}

bool BrowserFixture::waitForPicture(frmPortfolio& w, int ms)
{
    return waitWhile([&w] { return w.isReadingPicture(); }, ms);
}

QString BrowserFixture::writePicture(const QString& relative, int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    // The format the name says, so a reader that goes by the bytes sees what
    // the name promises; an ending no writer takes gives no file.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "jpg")
        format = "jpeg";
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        ADD_FAILURE() << "no writer for " << path.toStdString();
        return {};
    }
    return image.save(path, format.constData()) ? path : QString();
}

QString BrowserFixture::writeBytes(const QString& relative, const QByteArray& data)
{
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(data);
    return path;
}

QString BrowserFixture::makeFolder(const QString& relative)
{
    QDir().mkpath(file(relative));
    return file(relative);
}

QByteArray BrowserFixture::twoFrameGif()
{
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,       // screen 2x1, 2-colour table
        0, 0, 0, 255, 255, 255,                                     // black, white
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,                              // 0.1 s per frame
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0,       // frame 1
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0,       // frame 2
        0x3B};
    // The length is passed because the data holds zero bytes, at which a plain C string would end.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
