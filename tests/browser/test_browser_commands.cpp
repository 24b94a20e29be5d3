#include "BrowserFixture.h"

#include "browser/EffectsHandOff.h"
#include "browser/frmCopyMove.h"
#include "browser/frmPortfolio.h"
#include "browser/frmTelaCheia.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/files/FileListBox.h"
#include "platform/services/Mail.h"
#include "platform/services/Shell.h"
#include "support/ShownBoxes.h"

#include <QTest>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The trash is found through XDG_DATA_HOME, so pointing that at a temporary folder keeps deleted
// test files out of the user's real trash and lets a test list them.
class BrowserCommandsTest : public BrowserFixture {
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // The base goes down first, so anything it still closes sees the temporary data folder and
        // not the real one.
        BrowserFixture::TearDown();
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    // The window showing one picture of the program folder.
    frmPortfolio& showing(const QString& name)
    {
        auto& w = window();
        // The order matters: the strip is finished before the file is looked up and clicked, and
        // the picture is awaited last because it is read off the window's thread. A missing name
        // is a recorded failure that leaves nothing selected. The window is the default instance,
        // so a reference from an earlier call stays good when this is called again.
        w.File1->setPath(folder());
        EXPECT_TRUE(waitForStrip(w));
        const auto found = w.File1->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        if (!found.isEmpty()) {
            w.File1->setCurrentItem(found.first());
            w.File1_Click();
            EXPECT_TRUE(waitForPicture(w));
        }
        return w;
    }
    QStringList trashed() const
    {
        // A trash folder that was never created gives an empty list, the same as an empty one.
        return QDir(m_data.path() + "/Trash/files").entryList(QDir::Files);
    }
    QString lastText() const { return dialogs.lastMessage() ? dialogs.lastMessage()->prompt : QString(); }

    QTemporaryDir m_data;
    QByteArray m_oldData;
};

TEST_F(BrowserCommandsTest, DeleteSendsToTheTrashAndCancelChangesNothing)
{
    const QString a = writePicture("a.bmp", 40, 30);
    auto& w = showing("a.bmp");
    ASSERT_EQ(w.lblPath->text(), a);
    // The same question is asked twice. Cancel must leave both the file and the view alone, while
    // OK moves the file to the trash, brings the strip to the front and empties the list.
    dialogs.answerMsgBox(Msg::Cancel);
    w.Button1_Click(3);
    EXPECT_EQ(lastText(), "Você quer realmente Excluir esse Arquivo?\r\na.bmp");
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).title, "Excluir Arquivo");
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, Msg::OKCancel | Msg::DefaultButton2);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_FALSE(ZOrder::isInFront(w.Pictclips)) << "not even the picture area changes";

    dialogs.answerMsgBox(Msg::OK);
    w.Button1_Click(3);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(trashed(), QStringList{"a.bmp"});
    EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
    EXPECT_EQ(w.File1->count(), 0) << "the list follows at once";
}

// Every question whose OK destroys a file has "Cancelar" as its default, so
// a double Enter keeps the file; the delete question names the file.
TEST_F(BrowserCommandsTest, EveryQuestionThatDestroysAFileKeepsItOnEnter)
{
    const QString replace = QStringLiteral("Já existe um arquivo com esse nome. Deseja substituí-lo?");
    const int keeps = Msg::OKCancel | Msg::Question | Msg::DefaultButton2;
    // Opens the dialog through the given handler and returns the loaded instance, so a row can
    // fill in a target before pressing the button.
    auto dialog = [](frmPortfolio& w, void (frmPortfolio::*open)()) {
        (w.*open)();
        return Forms::loaded<frmCopyMove>();
    };
    // A row holds one way to lose a file. The function ask queues the answer and drives the
    // command up to the question, whose text and style are then compared. The field kept is the
    // picture itself for the two deletions and the file already at the target for the others.
    struct Row {
        const char* name;
        QString kept;   // the file OK would destroy
        std::function<void(frmPortfolio&, int enter)> ask;
        QString prompt;
        int style;
    };
    const Row rows[] = {
        {"Excluir", "a.png",
         [&](frmPortfolio& w, int enter) {
             dialogs.answerMsgBox(enter);
             w.Button1_Click(3);
         },
         "Você quer realmente Excluir esse Arquivo?\r\na.png", Msg::OKCancel | Msg::DefaultButton2},
        {"Excluir sem Lixeira", "a.png",
         [&](frmPortfolio& w, int enter) {
             // A folder cannot be made below a plain file, so the trash fails. The first OK
             // accepts the ordinary deletion, and the answer under test goes to the second
             // question, which deletes for good.
             writeBytes("plain", "a file, not a folder");
             qputenv("XDG_DATA_HOME", (folder() + "/plain/share").toLocal8Bit());
             dialogs.answerMsgBox(Msg::OK);
             dialogs.answerMsgBox(enter);
             w.Button1_Click(3);
             // The temporary data folder is put back at once, or the rows that follow would run
             // without a trash.
             qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
         },
         "Não foi possível enviar à Lixeira. Excluir definitivamente?", keeps},
        {"Copiar para", "b.png",
         [&](frmPortfolio& w, int enter) {
             auto* d = dialog(w, &frmPortfolio::ctbCopyTo_Click);
             // The target already exists with other content, so the copy has to ask before it
             // replaces anything.
             d->txtTarget->setText(file("b.png"));
             dialogs.answerMsgBox(enter);
             d->cmdCopy_Click();
         },
         replace, keeps},
        {"Renomear", "b.png",
         [&](frmPortfolio& w, int enter) {
             auto* d = dialog(w, &frmPortfolio::ctbRename_Click);
             d->Text1->setText(file("b.png"));
             dialogs.answerMsgBox(enter);
             d->cmdCopy_Click();
         },
         replace, keeps},
        {"Converter para .JPG", "a.jpg",
         [&](frmPortfolio& w, int enter) {
             // The dialog proposes a.jpg from the name a.png, so no target is typed. The .BMP and
             // .ICO rows ask straight from the menu, without a dialog.
             auto* d = dialog(w, &frmPortfolio::mnuCJpg_Click);
             dialogs.answerMsgBox(enter);
             d->cmdCopy_Click();
         },
         replace, keeps},
        {"Converter para .BMP", "a.bmp",
         [&](frmPortfolio& w, int enter) {
             dialogs.answerMsgBox(enter);
             w.mnuCBmp_Click();
         },
         replace, keeps},
        {"Converter para .ICO", "a.ico",
         [&](frmPortfolio& w, int enter) {
             dialogs.answerMsgBox(enter);
             w.mnuCIco_Click();
         },
         replace, keeps},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All the files are written afresh for each row, so a file lost in one row cannot make a
        // later row fail too.
        writePicture("a.png", 16, 16, Qt::red);
        for (const char* other : {"b.png", "a.jpg", "a.bmp", "a.ico"})
            writeBytes(QString::fromLatin1(other), "mine");
        const QString kept = file(row.kept);
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        auto& w = showing("a.png");
        // Earlier messages are dropped, so the last message below can only come from this row's
        // command.
        dialogs.clear();
        // Enter presses the default button: the second with DefaultButton2.
        row.ask(w, row.style & Msg::DefaultButton2 ? Msg::Cancel : Msg::OK);
        ASSERT_NE(dialogs.lastMessage(), nullptr);
        EXPECT_EQ(lastText(), row.prompt);
        EXPECT_EQ(dialogs.lastMessage()->style, row.style);
        // The bytes are compared because a replaced file would still exist under the same name.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << "kept";
        f.close();
        // After Cancel the dialog can still be loaded. It is unloaded so that the next row starts
        // with a new one.
        if (auto* d = Forms::loaded<frmCopyMove>())
            d->unload();
    }
}

TEST_F(BrowserCommandsTest, AFreshAccountWithoutADataFolderStillGetsItsTrash)
{
    // A new user: a home with no .local/share, no XDG_DATA_HOME.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // Without this variable the data folder falls back to .local/share under HOME, which here is
    // an empty temporary folder. The trash must therefore create the whole path itself.
    qunsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(QFileInfo::exists(home.path() + "/.local/share"));
    const QString a = writePicture("a.bmp", 40, 30);
    auto& w = showing("a.bmp");
    dialogs.answerMsgBox(Msg::OK);
    w.Button1_Click(3);
    // HOME is restored right after the click, ahead of the checks. XDG_DATA_HOME is restored by
    // TearDown.
    qputenv("HOME", oldHome);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(QDir(home.path() + "/.local/share/Trash/files").entryList(QDir::Files), QStringList{"a.bmp"});
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/.local/share/Trash/info/a.bmp.trashinfo"));
    // A trash path built on an empty data folder would be relative and would end up in the current
    // folder, which is this one.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/files")) << "nothing lands in the working folder";
    EXPECT_FALSE(QFileInfo::exists(folder() + "/info"));
    // The single message is the delete question itself, so the deletion never fell back to asking
    // about deleting for good.
    EXPECT_EQ(dialogs.messages().size(), 1) << lastText().toStdString();
}

TEST_F(BrowserCommandsTest, AFileTheTrashWouldMisplaceIsKeptUnlessTheUserDeletesItForGood)
{
    // A data folder that cannot be made (its parent is a file): no trash of the user's.
    writeBytes("plain", "a file, not a folder");
    qputenv("XDG_DATA_HOME", (folder() + "/plain/share").toLocal8Bit());
    const QString a = writePicture("a.bmp", 40, 30);
    auto& w = showing("a.bmp");
    // The two answers go to two questions: OK to the deletion, then Cancel to deleting for good
    // once the trash has failed.
    dialogs.answerMsgBox(Msg::OK);
    dialogs.answerMsgBox(Msg::Cancel);
    w.Button1_Click(3);
    EXPECT_EQ(lastText(), "Não foi possível enviar à Lixeira. Excluir definitivamente?");
    EXPECT_TRUE(QFile::exists(a)) << "kept where it was";
    const QStringList strays = QDir(folder()).entryList({"files", "info"}, QDir::Dirs);
    EXPECT_TRUE(strays.isEmpty()) << strays.join(',').toStdString();

    // The picture is selected and read again before the second try. With OK to both questions the
    // file goes, still without leaving a stray trash folder.
    showing("a.bmp");
    dialogs.answerMsgBox(Msg::OK);
    dialogs.answerMsgBox(Msg::OK);
    w.Button1_Click(3);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/files"));
}

TEST_F(BrowserCommandsTest, AReadOnlyFileIsKeptWithTheTwoLineMessage)
{
    const QString a = writePicture("a.bmp", 40, 30);
    // On Linux, removing a file depends on the rights of its folder and not on those of the file.
    // The refusal therefore has to come from the program looking at the file's own permissions.
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    auto& w = showing("a.bmp");
    dialogs.answerMsgBox(Msg::OK);
    w.Button1_Click(3);
    EXPECT_EQ(lastText(), "Impossível apagar este Arquivo!\r\nVerifique se há algum atributo (Read-Only)");
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(trashed().isEmpty());
    // Unlike Cancel, a refused deletion does bring the strip to the front.
    EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
}

TEST_F(BrowserCommandsTest, BitmapConversionNamesTheFileWithoutItsExtensionAndAsksBeforeReplacing)
{
    writePicture("x.jpeg", 20, 10);
    writePicture("y.png", 12, 8);
    auto& w = showing("x.jpeg");
    // The ending .jpeg is cut off whole, giving x.bmp, so the length of the ending must not be
    // assumed. The picture keeps its 20 x 10 pixels.
    w.mnuCBmp_Click();
    EXPECT_EQ(lastText(), "Arquivo convertido para: " + file("x.bmp"));
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, 64);
    EXPECT_EQ(QImage(file("x.bmp"), "bmp").size(), QSize(20, 10));
    showing("y.png").mnuCBmp_Click();
    EXPECT_EQ(QImage(file("y.bmp"), "bmp").size(), QSize(12, 8));

    // The earlier result is overwritten with other bytes, so a conversion that went ahead despite
    // Cancel would show in the content.
    writeBytes("x.bmp", "mine");
    dialogs.answerMsgBox(Msg::Cancel);
    showing("x.jpeg").mnuCBmp_Click();
    EXPECT_EQ(lastText(), "Já existe um arquivo com esse nome. Deseja substituí-lo?");
    QFile f(file("x.bmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
}

TEST_F(BrowserCommandsTest, IconConversionRefusesALargePictureWithTheErrorText)
{
    // One side over the limit is enough: 300 is above 256 although the height is only 20. The
    // refusal comes before any file is created.
    writePicture("big.bmp", 300, 20);
    writePicture("small.bmp", 32, 32);
    auto& w = showing("big.bmp");
    w.mnuCIco_Click();
    EXPECT_EQ(lastText(), "ERRO: 380\r\nA imagem é grande demais para um ícone (no máximo 256 x 256 pixels).");
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, 48);
    EXPECT_FALSE(QFile::exists(file("big.ico")));
    showing("small.bmp").mnuCIco_Click();
    EXPECT_EQ(lastText(), "Arquivo convertido para: " + file("small.ico"));
    EXPECT_EQ(QImage(file("small.ico")).size(), QSize(32, 32));
}

TEST_F(BrowserCommandsTest, PropertiesMeasureInMemoryAndAnUnreadableFileSaysSo)
{
    writePicture("p.bmp", 300, 200);
    auto& w = showing("p.bmp");
    w.ctbProps_Click();
    EXPECT_TRUE(waitForPicture(w));
    auto* d = Forms::loaded<frmCopyMove>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lblInfo(3)->text(), "200 pixels");
    EXPECT_EQ(d->lblInfo(4)->text(), "300 pixels");
    EXPECT_EQ(d->lblcaminho->text(), file("p.bmp"));
    // A row of 300 pixels at 3 bytes takes 900 bytes, and 200 rows take 180000. With 54 bytes of
    // headers the file has 180054 bytes, and divided by 1024 that is 175.83.
    EXPECT_EQ(d->lblInfo(5)->text(), " 175.83 Kb");
    EXPECT_FALSE(QFile::exists(file("zttemp.bmp")));

    // The picture is still on screen when its file goes. The message shows that the properties
    // read the file again and do not rely on the shown picture.
    QFile::remove(file("p.bmp"));
    w.ctbProps_Click();
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_EQ(lastText(), "Arquivo Inválido !");
}

TEST_F(BrowserCommandsTest, TheFileButtonsFillTheDialogInTheirModes)
{
    writePicture("c.bmp", 10, 10);
    auto& w = showing("c.bmp");
    w.ctbCopyTo_Click();
    // The dialog is fetched once and the same pointer is checked after every button, so each
    // command has to refill the one loaded dialog, replacing its caption and fields.
    auto* d = Forms::loaded<frmCopyMove>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->caption(), "Copiar Arquivo");
    EXPECT_EQ(d->txtSource->text(), file("c.bmp"));
    EXPECT_EQ(d->LblArquivo->text(), "c.bmp");
    w.ctbMoveTo_Click();
    EXPECT_EQ(d->caption(), "Mover Arquivo");
    EXPECT_EQ(d->cmdCopy->text(), "&Mover");
    w.ctbRename_Click();
    EXPECT_EQ(d->caption(), "Renomear Arquivo");
    EXPECT_EQ(d->Text1->text(), file("c.bmp"));
    w.mnuCJpg_Click();
    EXPECT_EQ(d->caption(), "Converter para .JPG");
    EXPECT_EQ(d->Text1->text(), file("c.jpg"));
    w.ctbTools_Click();
    EXPECT_EQ(d->caption(), "Configurações");
    EXPECT_TRUE(ZOrder::isInFront(d->Picture5));
}

TEST_F(BrowserCommandsTest, EffectsFolderMailClipboardFullScreenAndClose)
{
    // The folder is what stands before the last path part, and only if that part equals the name
    // exactly. A folder that is called a.jpg, or that contains the name, is not cut. A difference
    // in case gives an empty folder, as an empty path does.
    const QList<std::tuple<QString, QString, QString>> folders{
        {"/a.jpg/a.jpg", "a.jpg", "/a.jpg"}, {"/x/a.jpg_old/a.jpg", "a.jpg", "/x/a.jpg_old"}, {"/fotos/a.jpg", "a.jpg", "/fotos"}, {"", "a.jpg", ""},
        {"/fotos/A.jpg", "a.jpg", ""}, {"/x/ab.jpg/b.jpg", "b.jpg", "/x/ab.jpg"}};
    for (const auto& [path, name, folderText] : folders)
        EXPECT_EQ(EffectsHandOff::folderOf(path, name), folderText) << path.toStdString();

    writePicture("m.bmp", 12, 8, Qt::red);
    auto& w = showing("m.bmp");
    EffectsHandOff::Request got;
    EffectsHandOff::setWindow([&got](const EffectsHandOff::Request& r) { got = r; });
    w.ctbefeito_Click();
    // The handler writes to a local variable by reference, so it is removed before that variable
    // can go out of scope.
    EffectsHandOff::setWindow({});
    EXPECT_EQ(got.folder, QDir::cleanPath(folder()));
    EXPECT_EQ(got.name, "m.bmp");
    EXPECT_EQ(got.picture.size(), QSize(12, 8));

    Mail::FakeClient mail;
    Mail::setClient(&mail);
    w.ctbmail_Click();
    ASSERT_EQ(mail.composed().size(), 1);
    EXPECT_EQ(mail.composed().first().attachments, QStringList{file("m.bmp")});
    // No mail program took it: said over the window.
    mail.setFails(true);
    // The failure is reported after the click has returned, so the test remembers the count and
    // waits for exactly one more message.
    const auto said = dialogs.messages().size();
    w.ctbmail_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() == said + 1; }));
    EXPECT_EQ(dialogs.lastMessage()->prompt, Mail::notTakenText());
    EXPECT_EQ(dialogs.lastMessage()->owner, &w);
    Mail::setClient(nullptr);
    dialogs.clear();

    w.Button1_Click(2);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(12, 8));

    w.ctbTela_Click();
    auto* view = Forms::loaded<frmTelaCheia>();
    ASSERT_TRUE(view);
    // The full-screen view also reads its picture in the background, so its size may be checked
    // only once the reading has ended.
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isReading(); }));
    EXPECT_EQ(view->Image1->picture().size(), QSize(12, 8));
    EXPECT_TRUE(w.lbltamanho->text().isEmpty());
    view->Form_KeyDown(Qt::Key_Escape);

    Shell::FakeOpener opener;
    // With the fake opener in place, the click starts no real program.
    Shell::setOpener(&opener);
    w.ZazedTBButton2_Click();
    Shell::setOpener(nullptr);

    w.cmdFechar_Click();
    // Closing asks the application to end exactly once, with code 0, and leaves no thumbnail work
    // running.
    EXPECT_EQ(endRequests, QList<int>{0});
    EXPECT_FALSE(w.isBuildingThumbnails());
}

}

// The mail and the editor get the shown picture, never a folder: the mail
// button is on only while a picture is shown, and off again when a folder
// (the root of the tree, or the strip of thumbnails) takes its place.
TEST_F(BrowserCommandsTest, TheMailButtonIsOnOnlyWhileAPictureIsShown)
{
    Mail::FakeClient mail;
    Mail::setClient(&mail);
    Shell::FakeOpener opener;
    Shell::setOpener(&opener);
    writePicture("a.bmp", 12, 8, Qt::red);
    auto& w = window();
    EXPECT_FALSE(w.ctbmail->isEnabled());

    showing("a.bmp");
    EXPECT_TRUE(w.ctbmail->isEnabled());
    // Going back to the strip switches the button off even though a picture was chosen just
    // before.
    w.CtbClips_Click();
    EXPECT_FALSE(w.ctbmail->isEnabled());

    // A picture is shown again first, so the button is on and choosing the folder has to be what
    // turns it off.
    showing("a.bmp");
    QTreeWidgetItem* root = nullptr;
    // The root is searched for by its key, because its position among the top-level items is not
    // fixed here.
    for (int i = 0; i < w.tView->topLevelItemCount(); ++i)
        if (TreeView::key(w.tView->topLevelItem(i)) == QLatin1String("/"))
            root = w.tView->topLevelItem(i);
    ASSERT_NE(root, nullptr);
    w.TView_NodeClick(root);
    ASSERT_TRUE(waitForStrip(w));
    EXPECT_EQ(w.lblPath->text(), QStringLiteral("/"));
    EXPECT_FALSE(w.ctbmail->isEnabled());
    EXPECT_FALSE(w.button1(1)->isEnabled());

    // Pressed all the same (by code), they ask nothing of the folder.
    w.ctbmail_Click();
    w.Button1_Click(1);
    // The fakes are unhooked before the last checks. Their records stay readable, since both
    // objects live until the test ends.
    Mail::setClient(nullptr);
    Shell::setOpener(nullptr);
    EXPECT_TRUE(mail.composed().isEmpty());
    EXPECT_TRUE(opener.opened().isEmpty());
}
