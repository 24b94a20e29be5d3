#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/controls/PictureReading.h"
#include "platform/forms/Application.h"

#include <QDeadlineTimer>
#include <QThread>

// Every test runs headless against a real QApplication.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the toolkit and the libraries keep of their own (the file
    // dialog's history, font caches) stays in a folder of this run, not in
    // the home of whoever runs the tests. Set before the toolkit reads it.
    QTemporaryDir own;
    if (own.isValid()) {
        qputenv("XDG_CONFIG_HOME", (own.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (own.path() + QStringLiteral("/cache")).toLocal8Bit());
    }
    testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Corvane"));
    const int failed = RUN_ALL_TESTS();
    // A picture a closed window left decoding ends before the readers'
    // libraries are unloaded with the program's statics (the programs
    // themselves end without waiting; a test program cannot).
    const QDeadlineTimer bound(120000);
    while (PictureReading::running() > 0 && !bound.hasExpired())
        QThread::msleep(10);
    return failed;
}
