/*
 * One dialog that copies, moves, renames or converts a file, shows its properties or edits
 * settings, by raising one of several stacked pages. A prepare method sets the caption, the
 * buttons and the page; cmdCopy_Click reads the caption back to choose the operation, so the
 * caption is also the mode. The source path travels in txtSource, even when its page is covered.
 * Each operation first tries without replacing; on an existing target, copy, rename and conversion
 * ask and try again through replaceAsked. Success emits fileChanged with the path that went, empty
 * when the source stays, and the path that came.
 */
#include "browser/frmCopyMove.h"

#include "browser/FolderList.h"
#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileSystem.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QString kTitle = QStringLiteral("Zavadeviv");

QString pixelsText(int pixels)
{
    return QString::number(pixels) + QStringLiteral(" pixels");
}

}

frmCopyMove::frmCopyMove()
{
    setObjectName(QStringLiteral("frmCopyMove"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    buildControls();
}

void frmCopyMove::buildControls()
{
    setFixedSize(Fmt::twips(5010), Fmt::twips(2925));
    // The window was laid out for an 8-point face.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    Text4 = makeHidden<QLineEdit>(this, "Text4");
    Text5 = makeHidden<QLineEdit>(this, "Text5");
    Text6 = makeHidden<QLineEdit>(this, "Text6");
    Text8 = makeHidden<QLineEdit>(this, "Text8");

    PictCopy = makeControl<QWidget>(this, "PictCopy", twipsRect(0, 0, 5010, 2940));
    Picture5 = makeControl<QWidget>(this, "Picture5", twipsRect(0, 0, 4980, 2940));
    // The pages overlap, so each fills its own background; otherwise the controls of the page
    // beneath would show through.
    Picture5->setAutoFillBackground(true);
    PictCopy->setAutoFillBackground(true);
    buildSettingsPage();

    LblArquivo = makeControl<QLabel>(PictCopy, "LblArquivo", twipsRect(90, 0, 4860, 345));
    LblArquivo->setAlignment(Qt::AlignCenter);
    QFont bold = LblArquivo->font();
    bold.setBold(true);
    LblArquivo->setFont(bold);

    // These four share nearly the same area, between the file name above and the button row below:
    // source and target, folder choice, new name with quality, and properties. Whichever is on top
    // is the page in use.
    Picture1 = makeControl<QWidget>(PictCopy, "Picture1", twipsRect(15, 495, 4980, 1920));
    Picture2 = makeControl<QWidget>(PictCopy, "Picture2", twipsRect(30, 480, 4980, 1920));
    Picture3 = makeControl<QWidget>(PictCopy, "Picture3", twipsRect(15, 495, 4980, 1920));
    Picture4 = makeControl<QWidget>(PictCopy, "Picture4", twipsRect(15, 480, 4980, 1920));
    for (QWidget* w : {Picture1, Picture2, Picture3, Picture4})
        w->setAutoFillBackground(true);

    cmdCopy = makeControl<QPushButton>(PictCopy, "cmdCopy", twipsRect(120, 2520, 1005, 330));
    auto* sair = makeControl<QPushButton>(PictCopy, "cmdsair", twipsRect(3870, 2520, 1005, 330));
    sair->setText(QStringLiteral("&Sair"));
    cmdsair.add(0, sair);
    cmdsair.on(&QPushButton::clicked, [this](int i) { cmdsair_Click(i); });

    Label1 = makeControl<QLabel>(Picture1, "Label1", twipsRect(90, 315, 1000, 240));
    Label1->setText(QStringLiteral("Origem:"));
    txtSource = makeControl<QLineEdit>(Picture1, "txtSource", twipsRect(90, 555, 3750, 285));
    Label2 = makeControl<QLabel>(Picture1, "Label2", twipsRect(90, 1035, 1000, 240));
    Label2->setText(QStringLiteral("Destino:"));
    txtTarget = makeControl<QLineEdit>(Picture1, "txtTarget", twipsRect(90, 1275, 3720, 285));
    cmdProcurar = makeControl<QPushButton>(Picture1, "cmdProcurar", twipsRect(3930, 1260, 930, 330));
    cmdProcurar->setText(QStringLiteral("&Procurar"));

    Drive1 = makeControl<QComboBox>(Picture2, "Drive1", twipsRect(90, 75, 3180, 315));
    Dir1 = makeControl<FolderList>(Picture2, "Dir1", twipsRect(90, 510, 3570, 1215));
    cmdVoltar = makeControl<QPushButton>(Picture2, "cmdVoltar", twipsRect(3930, 810, 930, 330));
    cmdVoltar->setText(QStringLiteral("&Voltar"));
    cmdOk = makeControl<QPushButton>(Picture2, "cmdOk", twipsRect(3930, 1260, 930, 330));
    cmdOk->setText(QStringLiteral("&Ok"));
    // While the folders are chosen, Enter takes the chosen one.
    cmdOk->setDefault(true);

    Label3 = makeControl<QLabel>(Picture3, "Label3", twipsRect(300, 360, 2475, 375));
    Label3->setText(QStringLiteral("Renomear para:"));
    Text1 = makeControl<QLineEdit>(Picture3, "Text1", twipsRect(285, 750, 3720, 285));
    Label4 = makeControl<QLabel>(Picture3, "Label4", twipsRect(285, 1410, 1545, 195));
    Label4->setText(QStringLiteral("Taxa de Compressão:"));
    HScroll1 = makeControl<QScrollBar>(Picture3, "HScroll1", twipsRect(2115, 1410, 1890, 210));
    HScroll1->setOrientation(Qt::Horizontal);
    HScroll1->setRange(0, 130);
    HScroll1->setValue(20);
    Text3 = makeControl<QLineEdit>(Picture3, "Text3", twipsRect(4230, 1425, 435, 240));
    // Written here to match the scroll bar, because HScroll1_Change is not connected yet and the
    // setValue above does not reach it.
    Text3->setText(QStringLiteral("20"));
    Text3->setFrame(false);
    Text3->setStyleSheet(QStringLiteral("background: palette(button);"));

    const char* captions[] = {"Tamanho Original:", "Tamanho Atual:", "Altura da Imagem:", "Largura da Imagem:"};
    // The lblInfo index for each row, in the order of the captions: the first row, the original
    // size, is element 2, and the last, the width, is element 4. prepareProperties fills the
    // labels by these indexes, so the two lists must change together.
    const int elements[] = {2, 5, 3, 4};
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), Picture4);
        caption->setGeometry(twipsRect(75, 120 + 300 * i, 1560, 240));
        auto* value = makeControl<QLabel>(Picture4, "lblInfo", twipsRect(1680, 120 + 300 * i, 1900, 240));
        lblInfo.add(elements[i], value);
    }
    lblcaminho = makeControl<QLabel>(Picture4, "lblcaminho", twipsRect(75, 1590, 4800, 240));
    Image1 = makeControl<ImageBox>(Picture4, "Image1", twipsRect(3615, 60, 1215, 1215));
    Image1->setStretch(true);

    ZOrder::asDesigned({Picture1, Picture2, Picture3, Picture4});
    ZOrder::asDesigned({PictCopy, Picture5});

    connect(cmdCopy, &QPushButton::clicked, this, &frmCopyMove::cmdCopy_Click);
    connect(cmdProcurar, &QPushButton::clicked, this, &frmCopyMove::cmdProcurar_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmCopyMove::cmdOk_Click);
    connect(cmdVoltar, &QPushButton::clicked, this, &frmCopyMove::cmdVoltar_Click);
    // activated comes only from a choice by the user, so selectDriveOf can set the list from code
    // without running Drive1_Change.
    connect(Drive1, &QComboBox::activated, this, &frmCopyMove::Drive1_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmCopyMove::HScroll1_Change);

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
}

void frmCopyMove::Form_Load()
{
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    // The key goes in as item data, where Drive1_Change reads it back as the folder to open.
    for (const FileSystem::Root& r : FileSystem::roots())
        Drive1->addItem(r.text, r.key);
    // Both lists start at the process's current folder.
    const QString current = QDir::currentPath();
    // If the current folder is refused, the list falls back to the home folder. The drive is then
    // selected from the path Dir1 really holds, which may not be current.
    if (!Dir1->setPath(current))
        Dir1->setPath(QDir::homePath());
    selectDriveOf(Drive1, Dir1->path());
}

// cancel is left as it came, so this handler never holds back the closing.
void frmCopyMove::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
}

// The common part of the prepare methods for files. The caption must be one that cmdCopy_Click
// compares with, unless action is empty and there is nothing to run. It raises PictCopy, the layer
// that holds the file pages; the caller then raises its own page within it.
void frmCopyMove::fileMode(const QString& caption, const QString& action, const QString& name)
{
    setCaption(caption);
    cmdCopy->setText(action);
    cmdCopy->setVisible(!action.isEmpty());
    // Enter does the window's action; with none (the properties) it closes.
    cmdCopy->setDefault(!action.isEmpty());
    cmdsair(0)->setDefault(action.isEmpty());
    // Put back on each call, because prepareProperties changes this text.
    cmdsair(0)->setText(QStringLiteral("&Sair"));
    // More than a heading: cmdOk_Click appends this text to the chosen folder, so name must be the
    // bare file name.
    LblArquivo->setText(name);
    ZOrder::bringToFront(PictCopy);
}

void frmCopyMove::prepareCopy(const QString& path, const QString& name)
{
    fileMode(QStringLiteral("Copiar Arquivo"), QStringLiteral("&Copiar"), name);
    ZOrder::bringToFront(Picture1);
    txtSource->setText(path);
    txtTarget->setFocus();
}

// The same page as for a copy. Only the caption tells cmdCopy_Click to call transferTo(true).
void frmCopyMove::prepareMove(const QString& path, const QString& name)
{
    fileMode(QStringLiteral("Mover Arquivo"), QStringLiteral("&Mover"), name);
    txtSource->setText(path);
    ZOrder::bringToFront(Picture1);
    txtTarget->setFocus();
}

void frmCopyMove::prepareRename(const QString& path, const QString& name)
{
    fileMode(QStringLiteral("Renomear Arquivo"), QStringLiteral("&Renomear"), name);
    Label3->setText(QStringLiteral("Renomear para:"));
    // Picture3 also serves the conversion, and these quality controls belong to that alone. The
    // casts give the braced list one element type.
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(HScroll1), static_cast<QWidget*>(Text3)})
        w->hide();
    txtSource->setText(path);
    ZOrder::bringToFront(Picture3);
    // The full path, not just the name: renameTo takes this text as the whole target.
    Text1->setText(path);
    Text1->selectAll();
    Text1->setFocus();
}

void frmCopyMove::prepareConvertJpg(const QString& path, const QString& name)
{
    fileMode(QStringLiteral("Converter para .JPG"), QStringLiteral("Conver&ter"), name);
    Label3->setText(QStringLiteral("Converter para:"));
    // Shown again explicitly, since prepareRename hides them on this same page.
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(HScroll1), static_cast<QWidget*>(Text3)})
        w->show();
    txtSource->setText(path);
    ZOrder::bringToFront(Picture3);
    Text1->setText(Module1::withExtension(path, QStringLiteral("jpg")));
    Text1->selectAll();
    Text1->setFocus();
}

void frmCopyMove::prepareProperties(const Properties& p)
{
    // The preview keeps the picture's shape in a 1215-twip square and is
    // never larger than the picture shows on the main window.
    const double w = p.shownSize.width();
    const double h = p.shownSize.height();
    QSize preview(Fmt::twips(1215), Fmt::twips(1215));
    // An empty size would divide by zero below, so it leaves the preview as the full square.
    if (w > 0 && h > 0) {
        // The longer side fills the square and the other follows. In a square of 81 pixels, 800 x
        // 600 gives 81 x int(60.75), so 81 x 60. A picture shown at 40 x 30 would also come to 81
        // x 60, which is larger than it shows, so the preview becomes 40 x 30.
        if (h >= w)
            preview.setWidth(int(w / h * preview.height()));
        else
            preview.setHeight(int(h / w * preview.width()));
        if (preview.height() >= h && preview.width() >= w)
            preview = p.shownSize;
    }
    Image1->resize(preview);
    Image1->setPicture(p.picture);
    lblInfo(2)->setText(Module1::FormatFileSize(p.fileBytes));
    lblInfo(5)->setText(Module1::FormatFileSize(p.bitmapBytes));
    fileMode(QStringLiteral("Propriedades do Arquivo"), QString(), p.name);
    // Has to follow fileMode, which sets this button to its usual text.
    cmdsair(0)->setText(QStringLiteral("Ok"));
    lblcaminho->setText(p.path);
    // Taken from the picture itself; shownSize only shapes the preview.
    lblInfo(3)->setText(pixelsText(p.picture.height()));
    lblInfo(4)->setText(pixelsText(p.picture.width()));
    ZOrder::bringToFront(Picture4);
}

// Does not go through fileMode: the settings page covers PictCopy and its buttons. Only the
// address of host is kept, so host must live as long as the form uses it.
void frmCopyMove::prepareSettings(SettingsHost& host)
{
    m_host = &host;
    ZOrder::bringToFront(Picture5);
    setCaption(QStringLiteral("Configurações"));
    readSettings();
    // The page's first field, not one left on a page under it.
    Text2->setFocus();
}

bool frmCopyMove::askReplace(const QString& target)
{
    Q_UNUSED(target)
    // Enter keeps the file that is there.
    return Dialogs::msgBox(this, QStringLiteral("Já existe um arquivo com esse nome. Deseja substituí-lo?"),
                           Msg::OKCancel | Msg::Question | Msg::DefaultButton2, kTitle)
           == Msg::OK;
}

// Gives a function that asks later, if the replacing comes to need it. It holds this form as the
// parent, so it must not be called after the form is gone.
FileTransfer::AskFinalDelete frmCopyMove::askFinalDelete()
{
    return [this] { return Module1::askFinalDelete(this, kTitle); };
}

// Asks, runs the given replace step and reports a failure itself. nullopt tells the caller to stop
// without another message: the user refused or cancelled, or the error has been shown. A value
// means the target was replaced, and the caller uses it for the note on the old file.
std::optional<FileTransfer::Replaced> frmCopyMove::replaceAsked(
    const QString& source, const QString& target, const QString& failed,
    const std::function<FileTransfer::Replaced(const FileTransfer::AskFinalDelete&)>& replace)
{
    if (!askReplace(target))
        return std::nullopt;
    const FileTransfer::Replaced done = replace(askFinalDelete());
    // Tested before the result, so that a cancel by the user is not reported as an error.
    if (done.cancelled)
        return std::nullopt;
    if (done.result != FileTransfer::Result::Done) {
        Dialogs::msgBox(this, failed + FileTransfer::replaceFailure(done, source, target), Msg::OKOnly, kTitle);
        return std::nullopt;
    }
    return done;
}

// These texts must stay equal to the captions set by the prepare methods. With any other caption,
// the click does nothing.
void frmCopyMove::cmdCopy_Click()
{
    const QString mode = caption();
    if (mode == QStringLiteral("Copiar Arquivo"))
        transferTo(false);
    else if (mode == QStringLiteral("Mover Arquivo"))
        transferTo(true);
    else if (mode == QStringLiteral("Renomear Arquivo"))
        renameTo();
    else if (mode == QStringLiteral("Converter para .JPG"))
        convertToJpg();
}

// Copies or moves txtSource to txtTarget. Whatever the outcome, the window stays open, unlike
// after a successful rename or conversion.
void frmCopyMove::transferTo(bool move)
{
    using FileTransfer::Result;
    const QString source = txtSource->text().trimmed();
    // For the source D:/a/b.jpg, an existing folder C:/c as the target becomes C:/c/b.jpg.
    QString target = txtTarget->text().trimmed();
    // A folder as the target: into it, under the file's own name.
    if (!target.isEmpty() && QFileInfo(target).isDir())
        target = FileSystem::withSlash(target) + QFileInfo(source).fileName();
    const QString failed = move ? QStringLiteral("Erro. Impossível mover arquivo!\r\n")
                                : QStringLiteral("Erro. Impossível copiar arquivo!\r\n");
    // The false asks for no replacing, so an existing target comes back as TargetExists.
    const Result r = move ? FileTransfer::moveFile(source, target, false) : FileTransfer::copyFile(source, target, false);
    // A move never replaces: both files stay, and the error says why.
    if (r == Result::TargetExists && !move) {
        const auto done = replaceAsked(source, target, failed, [&](const FileTransfer::AskFinalDelete& ask) {
            return FileTransfer::copyReplacing(source, target, ask);
        });
        if (!done)
            return;
        // The first path is empty because the source stays. The signal goes out before the message
        // box, which holds this method until it is answered.
        emit fileChanged(QString(), target);
        Dialogs::msgBox(this, QStringLiteral("Arquivo Copiado!\r\n") + FileTransfer::oldFileNote(*done, target),
                        Msg::OKOnly, kTitle);
        return;
    }
    if (r == Result::Done) {
        emit fileChanged(move ? source : QString(), target);
        Dialogs::msgBox(this, move ? QStringLiteral("Arquivo Movido!") : QStringLiteral("Arquivo Copiado!"), Msg::OKOnly, kTitle);
        return;
    }
    Dialogs::msgBox(this, failed + FileTransfer::reason(r, source, target), Msg::OKOnly, kTitle);
}

void frmCopyMove::renameTo()
{
    using FileTransfer::Result;
    // Taken as typed: blanks belong to the new name.
    const QString source = txtSource->text();
    const QString target = Text1->text();
    const QString failed = QStringLiteral("Erro. Impossível renomear arquivo!\r\n");
    // A target that is the same file counts as done without a move: the signal still goes out and
    // the window closes.
    const Result r = FileTransfer::sameFile(source, target) ? Result::Done : FileTransfer::moveFile(source, target, false);
    if (r == Result::TargetExists) {
        const auto done = replaceAsked(source, target, failed, [&](const FileTransfer::AskFinalDelete& ask) {
            return FileTransfer::moveReplacing(source, target, ask);
        });
        if (!done)
            return;
        emit fileChanged(source, target);
        Dialogs::msgBox(this, FileTransfer::oldFileNote(*done, target), Msg::Information, kTitle);
        unload();
        return;
    }
    if (r != Result::Done) {
        Dialogs::msgBox(this, failed + FileTransfer::reason(r, source, target), Msg::OKOnly, kTitle);
        return;
    }
    emit fileChanged(source, target);
    unload();
}

void frmCopyMove::convertToJpg()
{
    using FileTransfer::Result;
    const QString source = txtSource->text();
    const QString target = Text1->text();
    const QString failed = QStringLiteral("Erro. Impossível converter arquivo!\r\n");
    // The quality comes from the text box, not the scroll bar, so a number typed there is the one
    // that counts.
    const int quality = FileTransfer::jpegQuality(int(Fmt::val(Text3->text())));
    const QImage picture = PictureFile::load(source);
    // The result that stands if the picture could not be loaded, so that case ends in the error
    // message below.
    Result r = Result::BadSource;
    // The source is kept, so writing onto it is refused here, where renameTo takes the same case
    // as success.
    if (FileTransfer::sameFile(source, target)) {
        r = Result::SameFile;
    } else if (!picture.isNull()) {
        r = FileTransfer::writePicture(picture, target, "jpg", quality, false);
        if (r == Result::TargetExists) {
            const auto done = replaceAsked(source, target, failed, [&](const FileTransfer::AskFinalDelete& ask) {
                // The second attempt writes the picture already in memory; the source is not read
                // again.
                return FileTransfer::writePictureReplacing(picture, target, "jpg", quality, ask);
            });
            if (!done)
                return;
            emit fileChanged(QString(), target);
            Dialogs::msgBox(this, FileTransfer::oldFileNote(*done, target), Msg::Information, kTitle);
            unload();
            return;
        }
    }
    if (r != Result::Done) {
        Dialogs::msgBox(this, failed + FileTransfer::reason(r, source, target), Msg::OKOnly, kTitle);
        return;
    }
    emit fileChanged(QString(), target);
    unload();
}

void frmCopyMove::cmdProcurar_Click()
{
    // Covers the source and target page with the folder page. txtTarget changes only if
    // cmdOk_Click follows; cmdVoltar_Click brings the page back as it was.
    ZOrder::bringToFront(Picture2);
}

void frmCopyMove::cmdOk_Click()
{
    // Folder C:/c and file b.jpg give C:/c/b.jpg, a full target that can still be edited before
    // copying.
    txtTarget->setText(FileSystem::withSlash(Dir1->path()) + LblArquivo->text());
    ZOrder::bringToFront(Picture1);
}

void frmCopyMove::cmdVoltar_Click()
{
    ZOrder::bringToFront(Picture1);
}

void frmCopyMove::cmdsair_Click(int Index)
{
    Q_UNUSED(Index)
    unload();
}

void frmCopyMove::Drive1_Change()
{
    const QString key = Drive1->currentData().toString();
    const QFileInfo info(key);
    // The tests run in order, so Dir1 is asked to change only for a readable folder. On failure
    // the drive list goes back to the drive of the folder Dir1 holds, keeping the two in step.
    if (!info.isDir() || !info.isReadable() || !Dir1->setPath(key)) {
        Dialogs::msgBox(this, QStringLiteral("Erro ao acessar o drive\r\nVerifique a unidade ou o disco"), Msg::OKOnly, kTitle);
        selectDriveOf(Drive1, Dir1->path());
    }
}

void frmCopyMove::HScroll1_Change()
{
    // Dragged to 7, the bar jumps to 20; the nested call writes 20 into Text3, and the return
    // keeps this outer call from writing it twice.
    if (HScroll1->value() < 20) {
        HScroll1->setValue(20);
        return;   // setValue calls back with 20
    }
    Text3->setText(QString::number(HScroll1->value()));
}
