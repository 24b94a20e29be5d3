// The commands of the browser's toolbars and popup menus.
#include "browser/frmPortfolio.h"

#include "browser/EffectsHandOff.h"
#include "browser/FileTransfer.h"
#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "platform/controls/PictureReading.h"
#include "browser/PictureSave.h"
#include "browser/frmCopyMove.h"
#include "browser/frmTelaCheia.h"
#include "browser/frmTemp.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/files/FileSystem.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Mail.h"
#include "platform/services/PrivateFile.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QMenu>

#include <cerrno>
#include <unistd.h>

namespace {

const QString kTitle = QStringLiteral("Zavadeviv");

bool isReadOnly(const QString& path)
{
    const QFileInfo info(path);
    // Permission bits, not access(): the owner may be the superuser.
    return info.exists()
           && !(info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

struct ConversionError {
    int number = 0;
    QString description;
};

}

void frmPortfolio::connectCommands()
{
    button1.on(&ToolButton::clicked, [this](int i) { Button1_Click(i); });
    connect(ctbCopyTo, &ToolButton::clicked, this, &frmPortfolio::ctbCopyTo_Click);
    connect(ctbMoveTo, &ToolButton::clicked, this, &frmPortfolio::ctbMoveTo_Click);
    connect(ctbRename, &ToolButton::clicked, this, &frmPortfolio::ctbRename_Click);
    connect(ctbProps, &ToolButton::clicked, this, &frmPortfolio::ctbProps_Click);
    connect(ctbEfeito, &ToolButton::clicked, this, &frmPortfolio::ctbefeito_Click);
    connect(ctbTela, &ToolButton::clicked, this, &frmPortfolio::ctbTela_Click);
    connect(ctbmail, &ToolButton::clicked, this, &frmPortfolio::ctbmail_Click);
    connect(ZazedTBButton2, &ToolButton::clicked, this, &frmPortfolio::ZazedTBButton2_Click);
    connect(ctbimprime, &ToolButton::clicked, this, &frmPortfolio::ctbimprime_Click);
    connect(mnuCBmp, &QAction::triggered, this, &frmPortfolio::mnuCBmp_Click);
    connect(mnuCJpg, &QAction::triggered, this, &frmPortfolio::mnuCJpg_Click);
    connect(mnuCIco, &QAction::triggered, this, &frmPortfolio::mnuCIco_Click);
}

void frmPortfolio::Button1_Click(int Index)
{
    const QString path = lblPath->text();
    switch (Index) {
    case 0:
        mnuAllPlugins->popup(QCursor::pos());
        break;
    case 1:
        // The editor gets the shown picture, never a folder.
        if (QFileInfo(path).isFile())
            Module1::OpenDocument(path, this);
        break;
    case 2: {
        const QImage picture = PictureFile::load(path);
        if (!picture.isNull())
            QApplication::clipboard()->setImage(picture);
        break;
    }
    case 3:
        deleteShownFile(path);
        break;
    case 4:
        mnuConvert->popup(QCursor::pos());
        break;
    default:
        break;
    }
}

void frmPortfolio::deleteShownFile(const QString& path)
{
    // Only the picture read and shown is ever deleted.
    if (m_shownFile.isEmpty() || path != m_shownFile)
        return;
    // The question names the file, and Enter keeps it.
    if (Dialogs::msgBox(this,
                        QStringLiteral("Você quer realmente Excluir esse Arquivo?\r\n") + QFileInfo(path).fileName(),
                        Msg::OKCancel | Msg::DefaultButton2, QStringLiteral("Excluir Arquivo"))
        != Msg::OK)
        return;
    const QString cannot = QStringLiteral("Impossível apagar este Arquivo!\r\n");
    // The message names what stands in the way: a file moved or deleted
    // meanwhile is not blamed on a read-only mark.
    QString why;
    bool gone = false;
    if (path.isEmpty() || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())) {
        why = QStringLiteral("O arquivo não existe mais: ") + QDir::toNativeSeparators(path);
    } else if (!QFileInfo(path).isFile() || isReadOnly(path)) {
        why = QStringLiteral("Verifique se há algum atributo (Read-Only)");
    } else if (const int refused = FileSystem::removalError(path); refused != 0) {
        // A folder that keeps its files: neither the trash nor a delete for
        // good would take it, so the cause is said at once.
        why = PrivateFile::placeProblem(refused, QFileInfo(path).absolutePath());
        if (why.isEmpty())
            why = QStringLiteral("O sistema recusou a exclusão.");
    } else {
        // To the desktop's trash, so a wrong click can be undone; where the
        // volume has none the user decides whether the file goes for good.
        gone = FileSystem::moveToTrash(path);
        if (!gone && QFileInfo::exists(path)) {
            if (!Module1::askFinalDelete(this, kTitle)) {
                CtbClips_Click();
                return;
            }
            gone = ::unlink(QFile::encodeName(path).constData()) == 0;
            if (!gone) {
                why = PrivateFile::placeProblem(errno, QFileInfo(path).absolutePath());
                if (why.isEmpty())
                    why = QStringLiteral("O sistema recusou a exclusão.");
            }
        }
    }
    if (!gone)
        Dialogs::msgBox(this, cannot + why, Msg::OKOnly, kTitle);
    CtbClips_Click();
    // Deleted now or gone before: the list and the strip drop it.
    if (!QFileInfo::exists(path))
        followFile(path, QString());
}

frmCopyMove& frmPortfolio::copyMoveDialog()
{
    lblStatus->clear();
    frmCopyMove& d = Forms::get<frmCopyMove>();
    connect(&d, &frmCopyMove::fileChanged, this, &frmPortfolio::followFile, Qt::UniqueConnection);
    return d;
}

void frmPortfolio::ctbCopyTo_Click()
{
    auto& d = copyMoveDialog();
    d.prepareCopy(lblPath->text(), CurrentFileName);
    d.showModeless(this);
}

void frmPortfolio::ctbMoveTo_Click()
{
    auto& d = copyMoveDialog();
    d.prepareMove(lblPath->text(), CurrentFileName);
    d.showModeless(this);
}

void frmPortfolio::ctbRename_Click()
{
    auto& d = copyMoveDialog();
    d.prepareRename(lblPath->text(), CurrentFileName);
    d.showModeless(this);
}

void frmPortfolio::mnuCJpg_Click()
{
    auto& d = Forms::get<frmCopyMove>();
    connect(&d, &frmCopyMove::fileChanged, this, &frmPortfolio::followFile, Qt::UniqueConnection);
    d.prepareConvertJpg(lblPath->text(), CurrentFileName);
    d.showModeless(this);
}

void frmPortfolio::ctbProps_Click()
{
    const QString path = lblPath->text();
    if (!m_commandReading)
        m_commandReading = new PictureReading(this);
    // Read and measured off the window's thread, in memory: no scratch file
    // in the program folder.
    auto bitmapBytes = std::make_shared<qint64>(0);
    m_commandReading->start(
        [path, bitmapBytes] {
            PictureReading::Result r;
            r.picture = PictureFile::load(path);
            if (!r.picture.isNull()) {
                QBuffer bitmap;
                bitmap.open(QIODevice::WriteOnly);
                QImageWriter(&bitmap, "bmp").write(r.picture);
                *bitmapBytes = bitmap.size();
            }
            return r;
        },
        [this, path, bitmapBytes](const PictureReading::Result& r) { showProperties(path, r.picture, *bitmapBytes); });
}

void frmPortfolio::showProperties(const QString& path, const QImage& picture, qint64 bitmapBytes)
{
    if (picture.isNull()) {
        Dialogs::msgBox(this, PictureFile::notShownMessage(path), Msg::OKOnly, kTitle);
        return;
    }
    frmCopyMove::Properties p;
    p.path = path;
    p.name = CurrentFileName;
    p.picture = Image1->picture().isNull() ? picture : Image1->picture();
    p.shownSize = Image1->size();
    p.fileBytes = QFileInfo(path).size();
    p.bitmapBytes = bitmapBytes;
    auto& d = copyMoveDialog();
    d.prepareProperties(p);
    // The lines of height and width tell the file's own picture.
    d.lblInfo(3)->setText(QString::number(picture.height()) + QStringLiteral(" pixels"));
    d.lblInfo(4)->setText(QString::number(picture.width()) + QStringLiteral(" pixels"));
    d.showModeless(this);
}

void frmPortfolio::convertShown(const QString& ending)
{
    using FileTransfer::Result;
    const QString path = lblPath->text();
    // The picture on screen is written only while it is the file read and shown.
    if (m_shownFile.isEmpty() || path != m_shownFile)
        return;
    const QString target = Module1::withExtension(path, ending);
    const bool icon = ending == QStringLiteral("ico");
    ConversionError error;
    QString replacedNote;
    const QImage picture = icon ? PictureFile::load(path) : Image1->picture();
    const FileStamp now = FileStamp::of(path);
    if (!QFileInfo::exists(path)) {
        // Moved or deleted meanwhile: nothing is written under a name beside it.
        error = {53, FileTransfer::reason(Result::BadSource, path, target)};
    } else if (now.exists && !now.sameAs(m_shownStamp)) {
        // Written over since it was shown: the picture on screen is an old
        // copy. The file is shown as it now is, and nothing is converted.
        followFile(path, path);
        error = {75, QStringLiteral("O arquivo mudou depois de mostrado e foi mostrado de novo: ")
                         + QDir::toNativeSeparators(path)};
    } else if (picture.isNull()) {
        error = {481, QStringLiteral("A imagem não pode ser lida: ") + QDir::toNativeSeparators(path)};
    } else if (icon && (picture.width() > PictureSave::IconSideLimit || picture.height() > PictureSave::IconSideLimit)) {
        error = {380, PictureSave::failureReason(PictureSave::Outcome::TooBigForIcon, target)};
    } else {
        const QByteArray format = ending.toLatin1();
        Result r = FileTransfer::writePicture(picture, target, format.constData(), -1, false);
        if (r == Result::TargetExists) {
            if (Dialogs::msgBox(this, QStringLiteral("Já existe um arquivo com esse nome. Deseja substituí-lo?"),
                                Msg::OKCancel | Msg::Question | Msg::DefaultButton2, kTitle)
                != Msg::OK)
                return;
            const FileTransfer::Replaced done = FileTransfer::writePictureReplacing(
                picture, target, format.constData(), -1, [this] { return Module1::askFinalDelete(this, kTitle); });
            if (done.cancelled)
                return;
            if (done.result == Result::Done)
                replacedNote = QStringLiteral("\r\n") + FileTransfer::oldFileNote(done, target);
            else
                error = {75, FileTransfer::replaceFailure(done, path, target)};
        } else if (r != Result::Done) {
            error = {75, FileTransfer::reason(r, path, target)};
        }
    }
    if (error.number == 0) {
        followFile(QString(), target);
        Dialogs::msgBox(this, QStringLiteral("Arquivo convertido para: ") + target + replacedNote, Msg::Information,
                        kTitle);
        return;
    }
    const QString lead = icon ? QStringLiteral("ERRO: ") : QStringLiteral("ERROR ");
    Dialogs::msgBox(this, lead + QString::number(error.number) + QStringLiteral("\r\n") + error.description,
                    Msg::Exclamation, kTitle);
}

void frmPortfolio::mnuCBmp_Click()
{
    convertShown(QStringLiteral("bmp"));
}

void frmPortfolio::mnuCIco_Click()
{
    convertShown(QStringLiteral("ico"));
}

void frmPortfolio::ctbefeito_Click()
{
    // The effects save over the file they were handed: only a picture read and shown goes.
    if (m_shownFile.isEmpty() || lblPath->text() != m_shownFile)
        return;
    EffectsHandOff::Request request;
    request.folder = EffectsHandOff::folderOf(lblPath->text(), CurrentFileName);
    request.name = CurrentFileName;
    request.picture = Image1->picture();
    request.path = lblPath->text();
    request.stamp = m_shownStamp;
    request.opener = this;
    lblStatus->clear();
    EffectsHandOff::open(request);
}

bool frmPortfolio::applyEffects(const QString& path, const FileStamp& stamp, const QImage& picture)
{
    // The effects window is modeless: the browser may have moved to another
    // file meanwhile, or shown this one again as another program wrote it.
    if (m_shownFile.isEmpty() || path != m_shownFile || (stamp.exists && !stamp.sameAs(m_shownStamp)))
        return false;
    if (picture.size() == Image1->picture().size()) {
        // Same shape: the view keeps its zoom and place.
        Image1->setPicture(picture);
        Image1->refreshNow();
        return true;
    }
    Image1->setStretch(false);
    Image1->setPicture(picture);
    Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
    ssScroll1->setScrollMode(0);
    return true;
}

void frmPortfolio::ctbmail_Click()
{
    lblStatus->clear();
    // Only a picture goes as the attachment, never the folder lblPath names
    // while the strip shows.
    const QString path = lblPath->text();
    if (!QFileInfo(path).isFile())
        return;
    Mail::Message message;
    message.attachments << path;
    Mail::composeFrom(this, message);
}

void frmPortfolio::ctbTela_Click()
{
    frmTelaCheia::open(*this, m_fullScreenColor);
    lblStatus->clear();
    lbltamanho->clear();
    ctbClips->setEnabled(true);
}

void frmPortfolio::ZazedTBButton2_Click()
{
    unsetCursor();
    Shell::openWebAddress(InstallationSettings::instance().makerAddress());
}

void frmPortfolio::cmdFechar_Click()
{
    // Ends at once, as asked: a thumbnail still decoding is dropped.
    m_builder.cancel();
    Resize1->setEnabled(false);
    endProgram(0);
}

void frmPortfolio::applySettings(const SettingsValues& values)
{
    setWindowColour(values.windowColor);
    txtSlide->setText(values.seconds);
    txtZoom->setText(values.magnifier);
    if (values.magnifier == QStringLiteral("Sim"))
        Timer2->start();
    if (values.magnifier == QStringLiteral("Não")) {
        Timer2->stop();
        drawIdleCross();
    }
    txtThumbs->setText(values.thumbs);
    ParseThumbSizes();
    Redimens();
    m_fullScreenColor = values.screenColor;
    if (auto* view = Forms::loaded<frmTelaCheia>())
        view->setBackground(values.screenColor);
}

void frmPortfolio::ctbimprime_Click()
{
    Forms::get<frmTemp>().showFor(this, lblPath->text(), lblNome->text());
}
