#pragma once
#include "support/FakeDialogs.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh program folder (CORVANE_FOLDER), a private socket folder so no
// window of the user's own running programs is ever reached, a pinned clock,
// scripted dialogs, modal windows that do not block, and every form unloaded
// afterwards. A link between forms that found nothing during the test fails
// it, and so does a window shown with a null owner.
class CorvaneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const;
    // Copies a file from the build's program folder (pictures, sounds) into the test folder.
    bool copyFromBin(const QString& name) const;
    // Copies every picture the build draws (icons and pictures); how many the folder holds.
    int copyPicturesFromBin() const;
    void setNow(const QDateTime& moment);
    // Fails the running test once for every link between forms recorded
    // missing since the last check (tear-down runs it).
    static void failOnMissingLinks();

    FakeDialogs dialogs;
    // The codes the program was asked to end with.
    QList<int> endRequests;
    // Default "now" of every test: a Wednesday afternoon.
    static QDateTime defaultNow() { return QDateTime(QDate(2004, 3, 17), QTime(14, 30, 0)); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    // The user's data folder, where the trash is.
    QTemporaryDir m_data;
    QByteArray m_oldFolder;
    QByteArray m_oldRuntime;
    QByteArray m_oldData;
};
