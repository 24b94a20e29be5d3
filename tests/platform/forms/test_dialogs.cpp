/*
 * Checks the message, input and file dialogs in two ways: through the fixture's scripted provider,
 * which answers and records, and once through the real toolkit file dialog. In the scripted tests
 * an answer is queued first, the call consumes it, and the record is read afterwards. The real
 * dialog blocks its caller, so a timer queued beforehand inspects and closes it, and the provider
 * is put back afterwards. Further tests make sure that failing waits, and reads of boxes that were
 * not shown, are reported as failures of the test.
 */
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FileDialogModel.h"
#include "support/CorvaneFixture.h"
#include "support/ShownBoxes.h"

#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

class DialogsTest : public CorvaneFixture {};

TEST_F(DialogsTest, MessageBoxesAreScriptedAndRecorded)
{
    dialogs.answerMsgBox(Msg::Cancel);
    const int answer = Dialogs::msgBox(Forms::OwnsItself, QStringLiteral("Você quer realmente Excluir este Registro?"),
                                       Msg::OKCancel | Msg::Question, QStringLiteral("Excluir Registro"));
    EXPECT_EQ(answer, Msg::Cancel);
    // The one queued answer was used up by the call above; with none left, a box that has just an
    // OK button answers OK.
    EXPECT_EQ(Dialogs::msgBox(Forms::OwnsItself, QStringLiteral("Data Inválida"), Msg::Information), Msg::OK);

    ASSERT_EQ(dialogs.messages().size(), 2);
    // The record keeps the style as passed, buttons and icon combined in one number.
    EXPECT_EQ(dialogs.messages()[0].style, 33);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Excluir Registro"));
    // Without a title the box shows the program's title.
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("Corvane"));
    EXPECT_EQ(dialogs.messages()[1].style, 64);
}

TEST_F(DialogsTest, InputBoxCancelGivesEmptyTextAndBeepsAreCounted)
{
    QWidget asking;
    dialogs.answerInput(QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(Dialogs::inputBox(&asking, QStringLiteral("Nome")), QStringLiteral("Banco do Brasil"));
    // The scripted text served the first call, so this one finds none and behaves as a cancelled
    // box.
    EXPECT_EQ(Dialogs::inputBox(&asking, QStringLiteral("Nome")), QString());
    Dialogs::beep();
    Dialogs::beep();
    EXPECT_EQ(dialogs.beeps(), 2);
}

TEST_F(DialogsTest, ClockIsPinnedByTheFixture)
{
    EXPECT_EQ(Clock::today(), QDate(2004, 3, 17));
    // Moving the pinned moment changes the date and the time together, since both are read from
    // it.
    setNow(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
    EXPECT_EQ(Clock::time(), QTime(23, 59));
}

// The toolkit's own file dialog speaks Brazilian Portuguese whatever the
// system's locale: these texts come from the suite, not from the system.
TEST_F(DialogsTest, TheFileDialogListsSizesKindsAndDatesInPortuguese)
{
    // Kilobytes round up, so 1025 bytes is already 2 KB, while larger units keep one decimal:
    // 5000000 / 1048576 is 4.77, shown as "4,8 MB". The `ll` matters, as 3 << 30 does not fit in
    // an int.
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{0, "0 bytes"},      {1023, "1023 bytes"},     {1024, "1 KB"},   {1025, "2 KB"},
                 {20480, "20 KB"},    {5000000, "4,8 MB"},      {3ll << 30, "3,0 GB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(FileDialogModel::sizeText(s.bytes), QString::fromUtf8(s.text)) << s.bytes;

    QDir(folder()).mkdir(QStringLiteral("sub"));
    const QString path = file(QStringLiteral("foto.jpg"));
    {
        // The block closes the file, so the 2048 bytes are written out before the time is set; a
        // later write would replace that time.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    const QDateTime when(QDate(2026, 12, 18), QTime(2, 54));
    {
        QFile f(path);
        // ReadWrite keeps the contents; WriteOnly by itself would truncate the file and the size
        // column would no longer read 2 KB.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // The real dialog, as the programs open it.
    Dialogs::setProvider(nullptr);
    QString seen;
    // openFile does not return until the dialog closes, so this is queued first and runs inside
    // the dialog's loop. Once a dialog is found, both ways out of the lambda reject it, or the
    // test would hang.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) {
            seen = QStringLiteral("no dialog");
            return;
        }
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        auto* proxy = qobject_cast<FileDialogModel*>(d->proxyModel());
        auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
        if (!files) {
            seen = QStringLiteral("no model");
            d->reject();
            return;
        }
        // Looks the index up afresh at each call, because the rows appear while the folder is
        // being read. The path is found in the source model and then mapped, as the Portuguese
        // texts come from the proxy.
        auto text = [&](const QString& p, int column) {
            return proxy->mapFromSource(files->index(p).siblingAtColumn(column)).data().toString();
        };
        // The toolkit reads the folder in the background.
        if (!QTest::qWaitFor([&] { return text(path, 1) == QStringLiteral("2 KB") && text(folder() + "/sub", 2) == "Pasta"; },
                             10000))
            seen = QStringLiteral("still listing after 10 s: ");
        // Appended, not assigned, so that after a timeout the failure shows both the notice and
        // what the columns held.
        seen += text(path, 1) + '|' + text(path, 3) + '|' + text(folder() + "/sub", 2) + '|'
               + proxy->headerData(3, Qt::Horizontal).toString();
        d->reject();
    });
    QWidget asking;
    const QString chosen = Dialogs::openFile(&asking, {QStringLiteral("Abrir"), QStringLiteral("Imagens (*.jpg)"), folder(), {}});
    Dialogs::setProvider(&dialogs);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(seen, QStringLiteral("2 KB|18/12/2026 02:54|Pasta|Data de modificação"));
}

// A test that reads a box that never came fails at that read, and goes on.
namespace {
// These are globals because EXPECT_FATAL_FAILURE runs its statement in a static function, which
// cannot reach the locals of the test.
bool g_neverTrue = false;
int g_counted = 0;
}

// The toolkit's waits and checks, as every test source sees them: each one
// that does not hold fails the test it is in.
TEST(FailingWaits, AWaitOrCheckThatDoesNotHoldFailsTheTest)
{
    EXPECT_FATAL_FAILURE(QTRY_VERIFY_WITH_TIMEOUT(g_neverTrue, 20), "g_neverTrue");
    // This form takes the default timeout, and the expected message pins that default at 30000 ms.
    EXPECT_FATAL_FAILURE(QTRY_VERIFY(g_neverTrue), "30000 ms");
    EXPECT_FATAL_FAILURE(QTRY_COMPARE_WITH_TIMEOUT(g_counted, 1, 20), "g_counted");
    EXPECT_FATAL_FAILURE(QVERIFY(g_neverTrue), "g_neverTrue");
    EXPECT_FATAL_FAILURE(QCOMPARE(g_counted, 1), "g_counted");
    // What holds, or comes to hold while the wait runs, passes.
    QTimer::singleShot(10, [] { g_counted = 1; });
    // Starts at 0 and passes because the wait runs the event loop, where the 10 ms timer sets the
    // value to 1.
    QTRY_COMPARE(g_counted, 1);
    g_neverTrue = true;
    QTRY_VERIFY(g_neverTrue);
    // Put back so that a repeated run in the same process starts from the values the failing
    // checks need.
    g_neverTrue = false;
    g_counted = 0;
}

TEST_F(DialogsTest, ReadingABoxThatNeverCameFailsTheTest)
{
    // The macro wants exactly one failure, so the inner EXPECT_TRUE has to hold: the read reports
    // the missing box and still returns a message with an empty prompt.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(ShownBoxes::lastMessage(dialogs).prompt.isEmpty()), "no message box was shown");
    EXPECT_NONFATAL_FAILURE(ShownBoxes::last(dialogs), "no box was shown");
    EXPECT_NONFATAL_FAILURE(ShownBoxes::lastPreview(dialogs), "no print preview was shown");
    Dialogs::msgBox(Forms::OwnsItself, QStringLiteral("Data Inválida"));
    EXPECT_EQ(ShownBoxes::message(dialogs, 0).prompt, QStringLiteral("Data Inválida"));
    // One box was shown, so index 0 is the last valid one and index 1 must be reported.
    EXPECT_NONFATAL_FAILURE(ShownBoxes::message(dialogs, 1), "no such message box was shown");
}
