// A seeded random road over the browser's file commands, the effects
// window's "Salvar", "Recarregar" and changes that another program makes in
// the folder: after each step the list, the strip, the shown name and size
// match the disk, no file appears that nobody made, and no save writes over
// a file that changed since the effects window got its picture, unless the
// user said so.
#include "browser/BrowserFixture.h"
#include "effects/frmEfeitos.h"

#include "browser/EffectsHandOff.h"
#include "browser/FileTransfer.h"
#include "browser/ThumbSheet.h"
#include "browser/frmCopyMove.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/files/FileStamp.h"
#include "platform/files/FileSystem.h"
#include "support/ShownBoxes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

class FilesRoadTest : public BrowserFixture {
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        frmEfeitos::install();
        root = makeFolder("fotos");
        makeFolder("fotos/sub");
    }
    void TearDown() override
    {
        BrowserFixture::TearDown();
        qputenv("XDG_DATA_HOME", m_oldData);
    }

    // Every file under the pictures' folder, relative to it.
    QSet<QString> onDisk() const
    {
        QSet<QString> names;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(root).relativeFilePath(it.next());
        return names;
    }
    QString at(const QString& relative) const { return root + "/" + relative; }

    void run(quint32 seed, int steps);

    QString root;
    QTemporaryDir m_data;
    QByteArray m_oldData;
};

const QStringList Names{"a.jpg", "b.jpg", "c.bmp", "d d.bmp", "ç.jpg", "e.png"};

void FilesRoadTest::run(quint32 seed, int steps)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    const auto pick = [&](const QStringList& from) { return from.at(int(random.bounded(quint32(from.size())))); };
    const auto randomPicture = [&] {
        QImage picture(5 + int(random.bounded(30u)), 5 + int(random.bounded(30u)), QImage::Format_RGB32);
        picture.fill(QColor::fromRgb(random.generate()));
        return picture;
    };
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QSet<QString> model;
    for (const char* name : {"a.jpg", "c.bmp", "e.png"}) {
        ASSERT_TRUE(randomPicture().save(at(QLatin1String(name))));
        model << QLatin1String(name);
    }
    frmPortfolio& w = window();
    w.File1->setPath(root);
    // The same folder made again for another seed is read afresh.
    w.ctbRefresh_Click();
    ASSERT_TRUE(waitForStrip(w));
    // The file the effects window holds, as it was when the window got it.
    FileStamp handed;
    const auto listed = [&] {
        QStringList names;
        for (int i = 0; i < w.File1->count(); ++i)
            names << w.File1->list(i);
        return names;
    };

    for (int step = 0; step < steps; ++step) {
        const QString shown = w.shownFile();
        const QString name = QFileInfo(shown).fileName();
        const int action = int(random.bounded(13u));
        SCOPED_TRACE(testing::Message() << "step " << step << " action " << action << " on " << name.toStdString());
        dialogs.clear();
        // A question is asked only before replacing; the answer is drawn.
        const auto answerReplace = [&](const QString& target) {
            const bool replace = random.bounded(2u) == 1;
            if (QFileInfo::exists(target) && !FileTransfer::sameFile(shown, target))
                dialogs.answerMsgBox(replace ? Msg::OK : Msg::Cancel);
            return replace || !QFileInfo::exists(target);
        };
        if (action >= 8) {
            // Another program, or the user's "Recarregar".
            const QStringList names = listed();
            const QString victim = names.isEmpty() ? QString() : pick(names);
            const QString fresh = pick(Names);
            if (action == 8 && !victim.isEmpty()) {
                // Written over where it stands, or as a new file renamed over it.
                const QImage picture = randomPicture();
                if (random.bounded(2u)) {
                    QFile f(at(victim));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    ASSERT_TRUE(picture.save(&f, QFileInfo(victim).suffix().toUpper().toLatin1().constData()));
                } else {
                    const QString beside = file(QStringLiteral("outro-programa.tmp"));
                    ASSERT_TRUE(picture.save(beside, QFileInfo(victim).suffix().toUpper().toLatin1().constData()));
                    ASSERT_EQ(std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(at(victim)).constData()), 0);
                }
            } else if (action == 9 && !victim.isEmpty()) {
                ASSERT_TRUE(QFile::remove(at(victim)));
                model.remove(victim);
            } else if (action == 10 && !victim.isEmpty() && !QFileInfo::exists(at(fresh))) {
                ASSERT_TRUE(QFile::rename(at(victim), at(fresh)));
                model.remove(victim);
                model << fresh;
            } else if (action == 11 && !QFileInfo::exists(at(fresh))) {
                ASSERT_TRUE(randomPicture().save(at(fresh)));
                model << fresh;
            } else if (action == 12) {
                w.ctbRefresh_Click();
            }
        } else if (action == 0 || shown.isEmpty()) {
            const QStringList names = listed();
            if (names.isEmpty())
                break;
            const auto found = w.File1->findItems(pick(names), Qt::MatchExactly);
            w.File1->setCurrentItem(found.first());
            w.File1_Click();
            EXPECT_TRUE(waitForPicture(w));
        } else if (action == 1 || action == 2 || action == 3) {
            // Rename, copy or move, in the folder or into the sub-folder.
            const bool intoSub = action != 1 && random.bounded(3u) == 0;
            const QString target = intoSub ? at("sub/" + name) : at(pick(Names));
            const QString relative = QDir(root).relativeFilePath(target);
            const bool same = target == shown;
            // A move never replaces: onto a name that is there it fails, asking nothing.
            const bool proceeds = action == 3 ? !QFileInfo::exists(target) : answerReplace(target);
            if (action == 1) {
                w.ctbRename_Click();
                Forms::loaded<frmCopyMove>()->Text1->setText(target);
            } else {
                action == 2 ? w.ctbCopyTo_Click() : w.ctbMoveTo_Click();
                Forms::loaded<frmCopyMove>()->txtTarget->setText(intoSub ? at("sub") : target);
            }
            Forms::loaded<frmCopyMove>()->cmdCopy_Click();
            if (proceeds && !same) {
                model << relative;
                if (action != 2)
                    model.remove(name);
            }
            if (auto* d = Forms::loaded<frmCopyMove>())
                d->cmdsair_Click(0);
        } else if (action == 4) {
            dialogs.answerMsgBox(random.bounded(2u) ? Msg::OK : Msg::Cancel);
            w.Button1_Click(3);
            if (!QFileInfo::exists(shown))
                model.remove(name);
        } else if (action == 5) {
            const QString target = QFileInfo(shown).path() + "/" + QFileInfo(shown).completeBaseName() + ".bmp";
            const bool proceeds = answerReplace(target) || target == shown;
            if (target == shown)
                dialogs.answerMsgBox(Msg::OK);
            w.mnuCBmp_Click();
            if (proceeds)
                model << QDir(root).relativeFilePath(target);
        } else if (action == 6) {
            // Opened on the shown file; saved now or later, after other steps.
            if (w.ctbEfeito->isEnabled()) {
                w.ctbefeito_Click();
                handed = FileStamp::of(shown);
            }
        } else if (auto* fx = Forms::loaded<frmEfeitos>()) {
            fx->runFilterItem(QStringLiteral("mnuNegative"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !fx->busy(); }, 20000));
            const QString target = fx->txtPath->text() + "/" + fx->lblNome->text();
            const bool there = QFileInfo::exists(target);
            const bool changed = there && !FileStamp::of(target).sameAs(handed);
            const QByteArray before = bytesOf(target);
            const bool replace = random.bounded(2u) == 1;
            dialogs.answerMsgBox(replace ? Msg::OK : Msg::Cancel);
            fx->mnuSave_Click();
            const bool asked = ShownBoxes::message(dialogs, 0).prompt.startsWith(QStringLiteral("O arquivo mudou"));
            ASSERT_EQ(asked, changed) << "a file changed since is replaced only when the user says so";
            const bool saved = ShownBoxes::lastMessage(dialogs).prompt == QStringLiteral("As Alterações Foram Salvas.");
            ASSERT_EQ(saved, there && (!changed || replace)) << ShownBoxes::lastMessage(dialogs).prompt.toStdString();
            if (!saved)
                ASSERT_EQ(bytesOf(target), before) << "nothing written over the newer file";
            else
                handed = FileStamp::of(target);
        }

        // What another program did is followed as the folder's watch reports
        // it; here at once, so each step starts from the folder as it is.
        w.followOutsideChanges();
        ASSERT_TRUE(waitForStrip(w));
        // A picture followed to its new name is read off the window's thread.
        ASSERT_TRUE(waitForPicture(w));
        ASSERT_EQ(onDisk(), model) << "no file nobody made, none lost";
        const QStringList disk = FileSystem::listFiles(root, w.File1->pattern());
        QStringList strip;
        for (int i = 0; i < w.picSlide->count(); ++i)
            if (w.picSlide->cell(i).Visible)
                strip << w.picSlide->cell(i).Tag;
        ASSERT_EQ(listed(), disk);
        ASSERT_EQ(strip, disk);
        const QString now = w.shownFile();
        if (now.isEmpty()) {
            ASSERT_TRUE(ZOrder::isInFront(w.Pictclips));
            ASSERT_FALSE(w.button1(3)->isEnabled());
            ASSERT_TRUE(w.lblNome->text().isEmpty());
            ASSERT_TRUE(w.lbltamanho->text().isEmpty());
        } else {
            ASSERT_TRUE(QFileInfo::exists(now)) << now.toStdString();
            ASSERT_EQ(w.lblPath->text(), now);
            ASSERT_EQ(w.lblNome->text(), QFileInfo(now).fileName());
            ASSERT_EQ(w.lbltamanho->text(), " " + QString::number(QFileInfo(now).size()) + " bytes");
            ASSERT_EQ(w.Image1->picture().size(), QImage(now).size());
        }
    }
}

TEST_F(FilesRoadTest, TheBrowserAlwaysShowsTheFilesAsTheyAre)
{
    for (quint32 seed : {1u, 2u, 3u}) {
        run(seed, 150);
        if (HasFatalFailure())
            return;
        // The next seed starts afresh.
        if (auto* fx = Forms::loaded<frmEfeitos>())
            fx->unload();
        QDir(root).removeRecursively();
        makeFolder("fotos/sub");
    }
}

}
