#pragma once
#include "../platform/ipc/IpcFixture.h"

#include <QColor>
#include <QImage>
#include <QString>

class frmPortfolio;

// The browser in a temporary program folder that is also the current
// folder, with helpers that write picture files.
class BrowserFixture : public IpcFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the window (its start-up road builds the strip of the current folder).
    frmPortfolio& window();
    // Runs events until the strip's build has ended.
    bool waitForStrip(frmPortfolio& w, int ms = 20000);
    // Runs events until the picture chosen last has been read (off the window's thread).
    static bool waitForPicture(frmPortfolio& w, int ms = 20000);

    // A picture file of the given size, in the format its name's ending says.
    QString writePicture(const QString& relative, int width, int height, const QColor& colour = Qt::darkCyan);
    QString writeBytes(const QString& relative, const QByteArray& data);
    QString makeFolder(const QString& relative);
    // A 2 x 1 GIF with two frames, written byte by byte (Qt writes no GIFs).
    static QByteArray twoFrameGif();

private:
    QString m_oldCurrent;
};
