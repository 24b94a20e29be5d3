/*
 * Runs the program's copy, move, rename and convert commands against a target that already exists,
 * then compares the bytes on disk, the content of the trash and the messages shown. The trash is a
 * real folder under XDG_DATA_HOME, which a test empties, blocks or breaks before the command runs.
 * Full and read-only disks are small mounted ones, and those cases are left out where mounting
 * fails. Answers to the message boxes are queued beforehand, in the order in which the questions
 * come. The last test kills a copying process and checks who clears up its partial file.
 */
#include "BrowserFixture.h"

#include "browser/frmCopyMove.h"
#include "browser/frmPortfolio.h"
#include "platform/files/FileListBox.h"
#include "support/OwnDisk.h"
#include "support/ShownBoxes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>

#include <functional>

namespace {

// Both prompts are compared as whole strings, so a change of wording in the program has to be
// repeated here.
const QString kReplace = QStringLiteral("Já existe um arquivo com esse nome. Deseja substituí-lo?");
const QString kFinalDelete = QStringLiteral("Não foi possível enviar à Lixeira. Excluir definitivamente?");

class ReplaceTest : public BrowserFixture {
protected:
    // Below this folder the files lie in "files" and their records in "info", as the freedesktop
    // trash has it.
    QString trash() const { return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash"; }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives a marker, so a missing file differs from an empty one
        // and from the "old" that the tests write.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Our partial files anywhere under the program folder.
    QStringList partials() const
    {
        QStringList found;
        // Names with a leading dot are hidden on Unix, and the iterator would pass over them
        // without QDir::Hidden.
        QDirIterator it(folder(), {".cv*"}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }
    QString lastText() const { return dialogs.lastMessage() ? dialogs.lastMessage()->prompt : QString(); }
    bool asked(const QString& prompt) const
    {
        // The first box with this prompt decides. It must also be a question with Cancel as its
        // default button, so a wrong style counts as not asked.
        for (const FakeDialogs::Shown& s : dialogs.messages())
            if (s.prompt == prompt)
                return s.style == (Msg::OKCancel | Msg::Question | Msg::DefaultButton2);
        return false;
    }
public:
    // The window showing a picture of any folder.
    frmPortfolio& showing(const QString& path)
    {
        // The checks here are EXPECT, since ASSERT needs a function that returns void; the window
        // is returned even after a failed check. The function is public because the road lambdas
        // call it through a ReplaceTest reference, which a derived test class may not do with a
        // protected member.
        auto& w = window();
        w.File1->setPath(QFileInfo(path).absolutePath());
        // The list is searched only once the strip is ready, because setPath has just changed the
        // folder.
        EXPECT_TRUE(waitForStrip(w));
        const auto found = w.File1->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << path.toStdString();
        if (!found.isEmpty()) {
            w.File1->setCurrentItem(found.first());
            w.File1_Click();
            EXPECT_TRUE(waitForPicture(w));
        }
        return w;
    }
protected:
    // A picture that no format squeezes small: its file takes some room.
    QString noisyPicture(const QString& relative)
    {
        QImage image(200, 200, QImage::Format_RGB32);
        // The fixed seed makes the same picture on each call. Its 40000 pixels hold three random
        // bytes each, so a PNG of it takes about 120 KB.
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.generate() | 0xff000000u);
        const QString path = file(relative);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Makes an empty file together with its parent folders. The tests put it where the trash needs
    // a folder, which blocks that folder from being created.
    static void plainFile(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

// Every road that puts a new file where one is: the old file ends in its
// place or in the trash, or is deleted for good only on the user's OK, and
// the user is told which.
TEST_F(ReplaceTest, EveryReplacingRoadKeepsTheOldFileOrSaysWhereItWent)
{
    struct Road {
        const char* name;
        bool sourceOnDisk;   // the conversions of the window write beside their picture
        // For the window's conversions this must be the source's base name with the new extension,
        // foto.png to foto.bmp, because they are given no target.
        QString targetName;
        bool replaces;       // a move never replaces
        std::function<void(ReplaceTest&, const QString& source, const QString& target)> run;
    };
    auto inDialog = [](void (frmCopyMove::*prepare)(const QString&, const QString&), bool typedTarget) {
        // The inner lambda outlives this call inside the table, so it captures by value. The flag
        // picks the field that the command reads: txtTarget for copy and move, Text1 for rename
        // and the JPG conversion.
        return [prepare, typedTarget](ReplaceTest&, const QString& source, const QString& target) {
            auto& d = Forms::get<frmCopyMove>();
            (d.*prepare)(source, QFileInfo(source).fileName());
            (typedTarget ? d.txtTarget : d.Text1)->setText(target);
            d.cmdCopy_Click();
        };
    };
    auto inWindow = [](void (frmPortfolio::*convert)()) {
        // The target goes unused: the conversion works on the picture that the window shows and
        // writes beside it.
        return [convert](ReplaceTest& t, const QString& source, const QString&) { (t.showing(source).*convert)(); };
    };
    const Road roads[] = {
        {"Copiar", false, "alvo.png", true, inDialog(&frmCopyMove::prepareCopy, true)},
        {"Mover", false, "alvo.png", false, inDialog(&frmCopyMove::prepareMove, true)},
        {"Renomear", false, "alvo.png", true, inDialog(&frmCopyMove::prepareRename, false)},
        {"Converter para .JPG", false, "alvo.jpg", true, inDialog(&frmCopyMove::prepareConvertJpg, false)},
        {"Converter para .BMP", true, "foto.bmp", true, inWindow(&frmPortfolio::mnuCBmp_Click)},
        {"Converter para .ICO", true, "foto.ico", true, inWindow(&frmPortfolio::mnuCIco_Click)},
    };
    enum class Outcome { Trashed, NoTrashDeleted, TrashRefusesKept, DiskFull };
    const std::pair<Outcome, const char*> outcomes[] = {
        {Outcome::Trashed, "the trash takes it"},
        {Outcome::NoTrashDeleted, "no trash, OK to delete for good"},
        {Outcome::TrashRefusesKept, "the trash refuses, Cancel"},
        {Outcome::DiskFull, "the disk fills while the new file is written"},
    };
    int round = 0;
    for (const Road& road : roads) {
        for (const auto& [outcome, what] : outcomes) {
            SCOPED_TRACE(std::string(road.name) + ", " + what);
            // An earlier round can leave the dialog open, and this one needs a fresh one.
            if (auto* d = Forms::loaded<frmCopyMove>())
                d->unload();
            // Clearing comes before new answers are queued, so that an answer left over from a
            // round with fewer questions does not meet the next round's first one.
            dialogs.clear();
            // The last round may have left the trash as a folder or as a plain file.
            // removeRecursively deals with the first and QFile::remove with the second.
            QDir(trash()).removeRecursively();
            QFile::remove(trash());
            // A folder of its own each time: the window may still watch an earlier one.
            const QString place = QStringLiteral("disco%1").arg(++round);
            const QString disk = makeFolder(place);
            std::unique_ptr<OwnDisk> own;
            if (outcome == Outcome::DiskFull) {
                // The disk is mounted before anything is written into the folder, so the old
                // target lies on it.
                own = std::make_unique<OwnDisk>(disk, "2m");
                if (!own->mounted()) {
                    own.reset();
                    continue;   // this machine does not let the test mount a disk
                }
            }
            // For the dialog's commands the source lies beside the disk's folder, not in it. On
            // the mounted disk even a rename then has to write the whole file.
            const QString source = noisyPicture(road.sourceOnDisk ? place + "/foto.png" : place + "-foto.png");
            const QByteArray sourceBytes = bytes(source);
            const QString target = writeBytes(place + "/" + road.targetName, "old");
            // A plain file at the trash's own path means that no trash folder can be made there.
            if (outcome == Outcome::NoTrashDeleted)
                plainFile(trash());
            // Here the trash exists, but "info" is a file, so the record that belongs to a trashed
            // file cannot be written.
            if (outcome == Outcome::TrashRefusesKept) {
                QDir().mkpath(trash() + "/files");
                plainFile(trash() + "/info");
            }
            if (own) {
                // Room for the trash's few bytes, none for a new picture.
                const QString room = writeBytes(place + "/sobra", QByteArray(16 << 10, 'r'));
                // The 16 KB file holds its room while the rest is filled. Once it is removed, 16
                // KB are free for a picture of about 120 KB.
                ASSERT_TRUE(own->fill());
                QFile::remove(room);
            }

            dialogs.answerMsgBox(Msg::OK);   // replace
            dialogs.answerMsgBox(outcome == Outcome::NoTrashDeleted ? Msg::OK : Msg::Cancel);   // delete for good
            road.run(*this, source, target);

            const QStringList inTrash = QDir(trash() + "/files").entryList(QDir::Files);
            EXPECT_TRUE(partials().isEmpty()) << partials().join(", ").toStdString();
            // A move stops at the existing name whatever the state of the trash or disk, so one
            // set of checks covers its four outcomes.
            if (!road.replaces) {
                EXPECT_EQ(lastText(), "Erro. Impossível mover arquivo!\r\nJá existe um arquivo com esse nome: " + target);
                EXPECT_EQ(bytes(target), "old");
                EXPECT_EQ(bytes(source), sourceBytes);
                continue;
            }
            EXPECT_TRUE(asked(kReplace));
            const bool replaced = outcome == Outcome::Trashed || outcome == Outcome::NoTrashDeleted;
            // The second question comes only after the trash has failed, whichever answer follows.
            EXPECT_EQ(asked(kFinalDelete), outcome == Outcome::NoTrashDeleted || outcome == Outcome::TrashRefusesKept);
            if (replaced) {
                EXPECT_NE(bytes(target), "old");
                // A missing target would also differ from "old", so the size shows that a new file
                // is really there.
                EXPECT_TRUE(QFileInfo(target).size() > 0);
            } else {
                EXPECT_EQ(bytes(target), "old");
                EXPECT_EQ(bytes(source), sourceBytes) << "the source stays whole";
            }
            switch (outcome) {
            case Outcome::Trashed:
                // The trash was emptied before the round, so the file keeps its plain name there.
                EXPECT_EQ(inTrash, QStringList{road.targetName});
                EXPECT_EQ(bytes(trash() + "/files/" + road.targetName), "old");
                EXPECT_TRUE(lastText().endsWith("\r\nO arquivo substituído foi enviado à Lixeira.")
                            || lastText() == "O arquivo substituído foi enviado à Lixeira.")
                    << lastText().toStdString();
                break;
            case Outcome::NoTrashDeleted:
                EXPECT_TRUE(lastText().contains("O arquivo substituído foi excluído definitivamente."))
                    << lastText().toStdString();
                break;
            case Outcome::TrashRefusesKept:
                // The last box is still the question itself, which shows that none followed it.
                EXPECT_EQ(lastText(), kFinalDelete) << "a Cancel keeps all as it was, with nothing more to say";
                EXPECT_TRUE(inTrash.isEmpty());
                break;
            case Outcome::DiskFull:
                EXPECT_TRUE(lastText().contains("Não há espaço livre no disco.")) << lastText().toStdString();
                EXPECT_TRUE(lastText().endsWith("O arquivo existente continua no lugar: " + target))
                    << lastText().toStdString();
                // The write fails without the old file ending up in the trash.
                EXPECT_TRUE(inTrash.isEmpty());
                break;
            }
        }
    }
}

// A rename onto another disk copies; where the source cannot leave its
// read-only disk, the old file comes back from the trash into its place.
TEST_F(ReplaceTest, ARenameWhoseSourceCannotLeaveBringsTheOldFileBack)
{
    const QString disk = makeFolder("somente-leitura");
    OwnDisk own(disk, "4m");
    if (!own.mounted())
        GTEST_SKIP() << "this machine does not let the test mount a disk";
    const QString source = noisyPicture("somente-leitura/foto.png");
    const QByteArray sourceBytes = bytes(source);
    // The source must be written before the disk turns read-only. From then on it can be copied
    // but not removed, so the rename fails at its last step.
    ASSERT_TRUE(own.makeReadOnly());
    const QString target = writeBytes("alvo.png", "old");
    auto& d = Forms::get<frmCopyMove>();
    d.prepareRename(source, "foto.png");
    d.Text1->setText(target);
    dialogs.answerMsgBox(Msg::OK);
    d.cmdCopy_Click();
    EXPECT_EQ(bytes(target), "old");
    EXPECT_EQ(bytes(source), sourceBytes);
    // Both folders are checked, since a file brought back could still leave its record behind.
    EXPECT_TRUE(QDir(trash() + "/files").isEmpty());
    EXPECT_TRUE(QDir(trash() + "/info").isEmpty());
    EXPECT_TRUE(lastText().startsWith("Erro. Impossível renomear arquivo!\r\n")) << lastText().toStdString();
    EXPECT_TRUE(lastText().endsWith("\r\nO arquivo existente continua no lugar: " + target)) << lastText().toStdString();
    // After a failure the dialog stays open.
    EXPECT_TRUE(Forms::loaded<frmCopyMove>());
}

// A copy killed midway in another process leaves its partial file; the
// next copy into that folder, or the browser's next start there, clears it.
TEST_F(ReplaceTest, ACopyKilledMidwayLeavesNothingForGood)
{
    const QString source = writeBytes("grande.jpg", QByteArray(4 << 20, 'x'));
    auto killedCopy = [&](const QString& target) {
        QProcess helper;
        helper.start(QStringLiteral(CORVANE_COPY_HELPER), {source, target});
        EXPECT_TRUE(helper.waitForStarted());
        // Waits for one whole line and gives up after 30 seconds of silence. The line tells that
        // the copy is under way, so the kill falls in the middle of it.
        while (!helper.canReadLine() && helper.waitForReadyRead(30000)) {
        }
        EXPECT_EQ(helper.readLine().trimmed(), "copiando");
        helper.kill();
        // The process must be gone before its leftovers are counted.
        helper.waitForFinished(10000);
    };
    makeFolder("destino");
    killedCopy(file("destino/copia.jpg"));
    ASSERT_EQ(partials().size(), 1) << "the killed copy left its partial file";
    // The target's name does not exist yet: an unfinished copy lives under its partial name.
    EXPECT_FALSE(QFile::exists(file("destino/copia.jpg")));
    writeBytes("outra.jpg", "small");
    // The copy goes into the same folder under another name, so clearing does not depend on
    // repeating the killed copy.
    ASSERT_EQ(FileTransfer::copyFile(file("outra.jpg"), file("destino/outra.jpg"), false), FileTransfer::Result::Done);
    EXPECT_TRUE(partials().isEmpty()) << partials().join(", ").toStdString();

    // The browser opens its current folder, the program folder here.
    killedCopy(file("copia.jpg"));
    ASSERT_EQ(partials().size(), 1);
    window();
    EXPECT_TRUE(partials().isEmpty()) << partials().join(", ").toStdString();
}

}
