#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms/Application.h"

// Every test runs headless against a real QApplication.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Corvane"));
    return RUN_ALL_TESTS();
}
