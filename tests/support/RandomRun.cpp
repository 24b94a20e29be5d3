#include "support/RandomRun.h"

#include "platform/db/Database.h"
#include "platform/forms/Clock.h"
#include "platform/services/Settings.h"
#include "support/FakeDialogs.h"
#include "support/OutsideServices.h"
#include "support/ProgramWindows.h"
#include "support/RandomInput.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

QStringList bookIntegrityProblems(const QString& folder)
{
    QStringList found;
    for (const char* name : {"cadastro.mdb", "diario.mdb", "sm.mdb"}) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (!QFileInfo::exists(path))
            continue;
        Database db = Database::open(path, Database::passwordFor(QLatin1String(name)));
        if (!db.isOpen()) {
            found << QStringLiteral("%1 não abre: %2").arg(QLatin1String(name), db.lastError());
            continue;
        }
        const QString verdict = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (verdict != QLatin1String("ok"))
            found << QStringLiteral("%1: %2").arg(QLatin1String(name), verdict);
    }
    return found;
}

namespace {

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    bool ok = true;
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink())
            ok = copyTree(entry.filePath(), target) && ok;
        else
            ok = QFile::copy(entry.filePath(), target) && ok;
    }
    return ok;
}

// The toolkit counts presses of an Alt letter that several buttons share
// ("&Salvar" and "&Sair") to move among them, and keeps that count for the
// whole process until another shortcut is pressed: one is, before a seed.
void forgetSharedAltLetters()
{
    QWidget anchor;
    QShortcut other(QKeySequence(Qt::Key_F35), &anchor);
    other.setContext(Qt::ApplicationShortcut);
    bool pressed = false;
    QObject::connect(&other, &QShortcut::activated, [&pressed] { pressed = true; });
    anchor.show();
    QApplication::setActiveWindow(&anchor);
    QTest::keyClick(&anchor, Qt::Key_F35);
    EXPECT_TRUE(pressed) << "the shortcut that resets the shared Alt letters was not taken";
}

// The folder as it was before the first seed, whatever the last one did to it.
bool restoreFolder(const QString& saved, const QString& folder)
{
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return copyTree(saved, folder);
}

// The first difference of two traces, to read with a seed that did not replay.
QString firstDifference(const QStringList& a, const QStringList& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return QStringLiteral("primeira vez:\n    %1\nde novo:\n    %2").arg(a[i], b[i]);
    return QStringLiteral("%1 linhas na primeira vez, %2 de novo").arg(a.size()).arg(b.size());
}

} // namespace

void expectRandomInputHolds(const RandomRun& run)
{
    OutsideServices outside;
    // Folder lists start in the working folder, and a relative path typed
    // into a box names a place there: both are the test's folder, whatever
    // folder the test was started from.
    struct WorkingFolder {
        QString before = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(before); }
    } workingFolder;
    ASSERT_TRUE(QDir::setCurrent(run.folder));
    QTemporaryDir saved;
    ASSERT_TRUE(saved.isValid());
    ASSERT_TRUE(copyTree(run.folder, saved.path()));
    const QDateTime firstMoment = Clock::now();
    // Letters typed into a list add to one search, whatever time passed.
    const int typingPause = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(24 * 3600 * 1000);

    auto runSeed = [&](quint32 seed) {
        SCOPED_TRACE(QStringLiteral("CORVANE_RANDOM_SEED=%1").arg(seed).toStdString());
        EXPECT_TRUE(restoreFolder(saved.path(), run.folder));
        InstallationSettings::reload();
        Clock::set(firstMoment);
        QGuiApplication::clipboard()->clear();
        forgetSharedAltLetters();
        if (auto* fake = dynamic_cast<FakeDialogs*>(&Dialogs::provider()))
            fake->clear();
        if (run.prepare)
            run.prepare();
        RandomInput input(seed);
        ProgramWindows::setPlugin(run.plugin);
        input.start = run.start;
        input.endRequests = run.endRequests;
        input.avoid = run.avoid;
        input.pathBox = run.pathBoxes;
        input.settled = run.settled;
        input.folder = run.folder;
        input.onTheirOwn = run.onTheirOwn;
        input.run(RandomInput::events(run.events));
        input.closeAll();
        ProgramWindows::setPlugin(false);
        std::printf("semente %u: %d passos, %d começos do programa, %d disparos de relógio, rastro %s\n", seed,
                    input.steps(), input.starts(), input.timersFired(), qPrintable(input.traceDigest()));
        std::fflush(stdout);
        // A run where no timer fired tried nothing of what waits on the clock.
        if (run.timers) {
            EXPECT_GT(input.timersFired(), 0) << "nenhum relógio do programa disparou";
        }
        EXPECT_TRUE(input.problems().isEmpty())
            << input.problems().join(QLatin1Char('\n')).toStdString() << "\núltimos passos:\n" << input.recent().toStdString();
        EXPECT_EQ(bookIntegrityProblems(run.folder), QStringList());
        EXPECT_EQ(outside.foldersAsFiles(), QStringList());
        return input.trace();
    };

    const QList<quint32> seeds = RandomInput::seeds(run.seeds);
    QStringList firstTrace;
    for (quint32 seed : seeds) {
        const QStringList trace = runSeed(seed);
        if (firstTrace.isEmpty())
            firstTrace = trace;
    }
    // The first seed again, now after the others: the same steps on the same windows.
    if (!seeds.isEmpty()) {
        const QStringList again = runSeed(seeds.first());
        EXPECT_TRUE(again == firstTrace)
            << "a semente " << seeds.first() << " não repetiu seus passos depois de outras (CORVANE_RANDOM_SEED="
            << seeds.first() << "): " << firstDifference(firstTrace, again).toStdString();
    }
    QApplication::setKeyboardInputInterval(typingPause);
}
