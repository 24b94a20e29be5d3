// The folder tree, the file list and the display of one chosen picture.
#include "browser/frmPortfolio.h"

#include "browser/FolderList.h"
#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "browser/PictureJobs.h"
#include "browser/ThumbSheet.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureReading.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/forms/Dialogs.h"

#include <QAction>
#include <QFileSystemWatcher>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

namespace {

const QString kTitle = QStringLiteral("Zavadeviv");
constexpr int MaxWatchedFiles = 500;

QString fullPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString folderOf(const QString& path)
{
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

void deviceUnavailable(QWidget* owner)
{
    Dialogs::msgBox(owner, QStringLiteral("Dispositivo não disponível!"), Msg::Critical, QStringLiteral("Agenda Corvane 0.09"));
}

}

void frmPortfolio::FillDriveTree()
{
    tView->clearNodes();
    Drive1->clear();
    for (const FileSystem::Root& root : FileSystem::roots()) {
        Drive1->addItem(root.text, root.key);
        QTreeWidgetItem* node = tView->addNode(nullptr, root.key, root.text, root.image);
        if (node)
            tView->addNode(node, QString(), QString());
    }
}

void frmPortfolio::pointDir1(const QString& path)
{
    Dir1->setProperty("Path", path);
    Dir1->clear();
    Dir1->addItems(FileSystem::subFolders(path));
}

void frmPortfolio::TView_Expand(QTreeWidgetItem* node)
{
    if (!node)
        return;
    BusyPointer hourglass;
    QTreeWidgetItem* first = node->childCount() > 0 ? node->child(0) : nullptr;
    if (!first || !first->text(0).isEmpty())
        return;
    tView->removeNode(first);
    const QString parent = TreeView::key(node);
    FileSystem::Error error = FileSystem::Error::None;
    const QStringList names = FileSystem::subFolders(parent, &error);
    if (error == FileSystem::Error::DeviceUnavailable) {
        deviceUnavailable(this);
        return;
    }
    Dir1->setProperty("Path", parent);
    Dir1->clear();
    Dir1->addItems(names);
    for (const QString& name : names) {
        const QString key = parent + name + QLatin1Char('/');
        QTreeWidgetItem* child = tView->addNode(node, key, name, FileSystem::Folder);
        // A folder seen again through a link keeps its first node.
        if (!child)
            continue;
        if (FileSystem::hasSubFolders(key)) {
            tView->addNode(child, QString(), QString());
            tView->setExpandedImage(child, FileSystem::OpenFolder);
        }
    }
}

void frmPortfolio::TView_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = TreeView::key(node);
    if (key.isEmpty())
        return;
    FileSystem::Error error = FileSystem::Error::None;
    if (!File1->setPath(QDir::cleanPath(key), &error) && error == FileSystem::Error::DeviceUnavailable)
        deviceUnavailable(this);
}

void frmPortfolio::tView_Click()
{
    lbltamanho->clear();
    lblNome->clear();
}

void frmPortfolio::Drive1_Change()
{
    ctbimprime->setEnabled(false);
    const QString key = Drive1->currentData().toString();
    const QFileInfo info(key);
    if (!info.isDir() || !info.isReadable()) {
        Dialogs::msgBox(this, QStringLiteral("Erro ao acessar o drive\r\nVerifique a unidade ou o disco"), Msg::OKOnly, kTitle);
        selectDriveOf(Drive1, Dir1->property("Path").toString());
        return;
    }
    pointDir1(key);
}

void frmPortfolio::File1_PathChange()
{
    m_notice.clear();
    // A picture of the folder before is no longer wanted.
    if (m_reading)
        m_reading->cancel();
    ZOrder::bringToFront(Pictclips);
    // Nothing of the folder left stays shown, nor watched.
    DisableFileButtons();
    RefreshThumbnails();
}

void frmPortfolio::File1_Click()
{
    const QString name = File1->fileName();
    if (name.isEmpty())
        return;
    if (!stillThere(fullPath(File1->path(), name)))
        return;
    showFile(File1->path(), name);
}

bool frmPortfolio::stillThere(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return true;
    // Removed or renamed by another program before the list learnt of it.
    Dialogs::msgBox(this, QStringLiteral("O arquivo não existe mais: ") + QDir::toNativeSeparators(path), Msg::OKOnly, kTitle);
    followOutsideChanges();
    return false;
}

bool frmPortfolio::isReadingPicture() const
{
    return (m_reading && m_reading->isReading()) || (m_commandReading && m_commandReading->isReading());
}

void frmPortfolio::showFile(const QString& folder, const QString& name, ShowFrom from, std::function<void(bool)> then)
{
    const QString full = fullPath(folder, name);
    // Taken before the picture is read: a change while it is read makes the
    // stamp older than the file, so nothing is later written over it unasked.
    const FileStamp stamp = FileStamp::of(full);
    if (!m_reading)
        m_reading = new PictureReading(this);
    m_reading->start(PictureJobs::toFit(full, ssScroll1->size()),
                     [this, folder, name, from, stamp, then](const PictureReading::Result& r) {
                         const bool shown = showRead(folder, name, from, stamp, r.picture, r.shown);
                         if (then)
                             then(shown);
                     });
}

bool frmPortfolio::showRead(const QString& folder, const QString& name, ShowFrom from, const FileStamp& stamp,
                            const QImage& picture, const QImage& fitted)
{
    const bool quiet = from == ShowFrom::Outside;
    const QString full = fullPath(folder, name);
    // Read before anything changes: a file that does not read leaves the
    // view, the labels and what the commands act on as they were.
    if (picture.isNull()) {
        if (quiet)
            Status(m_notice = QStringLiteral("O arquivo não pode ser lido: ") + name);
        else
            Dialogs::msgBox(this, PictureFile::notShownMessage(full), Msg::OKOnly, kTitle);
        return false;
    }
    ZOrder::bringToFront(PictImagem);
    Image1->setStretch(false);
    Image1->setPicture(picture);
    Image1->offerShownCopy(fitted);
    lblPath->setText(full);
    lbltamanho->setText((from == ShowFrom::Strip ? QString() : QStringLiteral(" ")) + QString::number(stamp.size)
                        + QStringLiteral(" bytes"));
    bool still = true;
    bool truncated = false;
    if (full.toLower().contains(QStringLiteral(".gif"))) {
        Image1->hide();
        ZOrder::bringToFront(mcGif);
        mcGif->show();
        mcGif->resize(Image1->width(), Image1->height());
        if (mcGif->height() <= PictImagem->height() && mcGif->width() <= PictImagem->width()) {
            mcGif->move((PictImagem->width() - mcGif->width()) / 2, (PictImagem->height() - mcGif->height()) / 2);
            ssScroll1->setScrollMode(0);
        } else {
            mcGif->move(0, 0);
            ssScroll1->setScrollMode(4);
        }
        mcGif->setFileName(full);
        // A cut file the viewer refuses is shown as the still picture it gave.
        truncated = !mcGif->load();
        still = truncated;
        if (!still)
            mcGif->play();
    }
    if (still) {
        mcGif->stop();
        mcGif->hide();
        Image1->show();
        ZOrder::bringToFront(Image1);
        Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
        ssScroll1->setScrollMode(0);
    }
    CurrentFileName = name;
    lblNome->setText(CurrentFileName);
    m_shownFile = full;
    m_shownStamp = stamp;
    m_notice.clear();
    watchShown();
    // The list and the strip mark the file shown, whichever chose it.
    if (const QList<QListWidgetItem*> found = File1->findItems(name, Qt::MatchExactly); !found.isEmpty())
        File1->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
    picSlide->press(picSlide->indexOf(name));
    // Once the picture shows: a file that cannot be read leaves the mail as it was.
    ctbmail->setEnabled(!folder.endsWith(QLatin1Char('/')));
    for (int i = 0; i < 5; ++i)
        button1(i)->setEnabled(true);
    for (ToolButton* b : {ctbClips, ctbTela, ctbSlide, ctbMoveTo, ctbCopyTo, ctbRename, ctbProps, ctbRefresh, ctbimprime})
        b->setEnabled(true);
    UpdateConvertMenus();
    ArrangeToolbars();
    if (truncated && !quiet)
        Dialogs::msgBox(this, QStringLiteral("Arquivo Truncado: ") + full, Msg::OKOnly, kTitle);
    return true;
}

void frmPortfolio::rereadFolder(const QString& selected)
{
    const QHash<QString, FileStamp> before = m_seen;
    // The list keeps where the user scrolled it, as the strip does.
    const int listTop = File1->verticalScrollBar()->value();
    File1->refresh();
    const QList<QListWidgetItem*> found = File1->findItems(selected, Qt::MatchExactly);
    if (!selected.isEmpty() && !found.isEmpty())
        File1->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
    File1->verticalScrollBar()->setValue(listTop);
    if (isBuildingThumbnails() && !isUpdatingThumbnails()) {
        // The first build of the folder is still under way: it starts again.
        picSlide->clearCells();
        LoadThumbnails();
        return;
    }
    watchFolder();
    const QString folder = folderOf(File1->path());
    // Only the squares of files added or changed are drawn; those of the
    // files gone are dropped from the cache.
    QStringList names;
    QStringList changed;
    for (int i = 0; i < File1->count(); ++i) {
        const QString name = File1->list(i);
        names << name;
        const auto was = before.constFind(name);
        if (was == before.cend() || !was->sameAs(m_seen.value(name)))
            changed << name;
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!m_seen.contains(it.key()))
            ThumbnailBuilder::forget(folder + it.key());
    updateThumbnails(folder, names, changed, numberOf(Text3));
}

void frmPortfolio::watchFolder()
{
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_seen.clear();
    const QString folder = File1->path();
    if (folder.isEmpty())
        return;
    QStringList files;
    if (!m_shownFile.isEmpty())
        files << m_shownFile;
    for (int i = 0; i < File1->count(); ++i) {
        const QString path = fullPath(folder, File1->list(i));
        m_seen.insert(File1->list(i), FileStamp::of(path));
        if (files.size() < MaxWatchedFiles && path != m_shownFile)
            files << path;
    }
    // The folder tells of files added, removed and renamed; a watched file
    // of one written over where it stands. The system's watches are shared
    // by all of the user's programs, so a large folder has only its first
    // files watched (and the shown one); the others written over in place
    // are seen at the folder's next change or at "Recarregar".
    m_watcher->addPath(QDir::cleanPath(folder));
    if (!files.isEmpty())
        m_watcher->addPaths(files);
}

void frmPortfolio::watchShown()
{
    if (!m_shownFile.isEmpty() && !m_watcher->files().contains(m_shownFile))
        m_watcher->addPath(m_shownFile);
}

void frmPortfolio::followOutsideChanges()
{
    m_followTimer->stop();
    const QString folder = File1->path();
    if (folder.isEmpty())
        return;
    const QStringList names = FileSystem::listFiles(folder, File1->pattern());
    QHash<QString, FileStamp> now;
    for (const QString& name : names)
        now.insert(name, FileStamp::of(fullPath(folder, name)));
    bool same = now.size() == m_seen.size();
    for (auto it = now.cbegin(); same && it != now.cend(); ++it) {
        const auto seen = m_seen.constFind(it.key());
        same = seen != m_seen.cend() && seen->sameAs(it.value());
    }
    const QString shown = m_shownFile;
    const FileStamp shownNow = FileStamp::of(shown);
    const bool shownChanged = !shown.isEmpty() && !shownNow.sameAs(m_shownStamp);
    // The shown file is one of the listed ones: a change of it is a change of the folder's.
    if (same)
        return;
    if (shown.isEmpty() || shownNow.exists) {
        // Written over: shown as it now is (once it reads as a picture).
        if (shownChanged)
            showFile(folder, QFileInfo(shown).fileName(), ShowFrom::Outside, [this](bool ok) {
                if (ok)
                    Status(QString());
            });
        rereadFolder(QFileInfo(shown).fileName());
        return;
    }
    // Renamed within the folder: still the same file, shown under its new name.
    if (m_shownStamp.exists)
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (it->device == m_shownStamp.device && it->inode == m_shownStamp.inode) {
                followFile(shown, fullPath(folder, it.key()));
                return;
            }
    followFile(shown, QString());
    Status(m_notice = QStringLiteral("O arquivo não existe mais: ") + QFileInfo(shown).fileName());
}

void frmPortfolio::followFile(const QString& was, const QString& now)
{
    const QString folder = QDir::cleanPath(File1->path());
    auto clean = [](const QString& path) { return path.isEmpty() ? QString() : QDir::cleanPath(path); };
    const QString before = clean(was);
    const QString after = clean(now);
    auto inFolder = [&](const QString& path) { return !path.isEmpty() && QFileInfo(path).absolutePath() == folder; };
    QString shown = clean(m_shownFile);
    // Renamed within the folder it is still shown, under its new name; moved
    // out of the folder or deleted, the folder's strip comes back.
    if (!shown.isEmpty() && shown == before && before != after) {
        if (inFolder(after)) {
            shown = after;
        } else {
            CtbClips_Click();
            shown.clear();
        }
    }
    if (inFolder(before) || inFolder(after))
        rereadFolder(QFileInfo(shown).fileName());
    // Renamed, or written anew (an effects save, a copy or a conversion over
    // it): shown as it now is.
    if (!shown.isEmpty() && shown == after)
        showFile(File1->path(), QFileInfo(after).fileName());
}

void frmPortfolio::UpdateConvertMenus()
{
    struct Row {
        const char* ext;
        int bmp, jpg, ico;   // -1 unchanged
        bool convert, effects;
    };
    static const Row rows[] = {
        {".bmp", 0, 1, 1, true, true},   {".gif", 1, 0, 0, true, false},    {".jpg", 1, 0, 0, true, true},
        {".ico", 1, 0, 0, true, true},   {".wmf", -1, -1, -1, false, false}, {".cur", -1, -1, -1, false, false},
        // Listed too, so each shown file sets every button anew.
        {".png", 1, 1, 1, true, true},   {".jpeg", 1, 0, 0, true, true},
    };
    // The file name's own extension: a dot in a folder's name says nothing of the file.
    const QString ext = QLatin1Char('.') + QFileInfo(lblPath->text()).suffix().toLower();
    for (const Row& r : rows) {
        if (ext != QLatin1String(r.ext))
            continue;
        if (r.bmp >= 0) {
            mnuCBmp->setEnabled(r.bmp);
            mnuCJpg->setEnabled(r.jpg);
            mnuCIco->setEnabled(r.ico);
        }
        button1(4)->setEnabled(r.convert);
        ctbEfeito->setEnabled(r.effects);
        return;
    }
}
