/*
 * Fills a list with a folder's sub-folders and walks the tree as entries are activated. Each
 * activation goes through open() to setPath(), which reads the new folder before it touches the
 * list.
 */
#include "browser/FolderList.h"

#include "platform/files/FileSystem.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, &FolderList::open);
}

bool FolderList::setPath(const QString& folder)
{
    const QString clean = FileSystem::withSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    FileSystem::Error error = FileSystem::Error::None;
    const QStringList names = FileSystem::subFolders(clean, &error);
    if (error != FileSystem::Error::None)
        return false;
    m_path = clean;
    clear();
    if (clean != QStringLiteral("/"))
        addItem(QStringLiteral(".."));
    addItems(names);
    emit pathChanged(m_path);
    return true;
}

void FolderList::open(QListWidgetItem* item)
{
    if (!item)
        return;
    // The text is copied first, because setPath() clears the list and deletes this item.
    const QString name = item->text();
    // Without its final slash "/home/ana/" has the parent "/home"; with it, absolutePath() would
    // give "/home/ana" again.
    if (name == QStringLiteral(".."))
        setPath(QFileInfo(m_path.chopped(1)).absolutePath());
    else
        setPath(m_path + name);
}

void selectDriveOf(QComboBox* drives, const QString& folder)
{
    const QString path = FileSystem::withSlash(folder);
    int best = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = drives->itemData(i).toString();
        // On equal lengths the earlier entry stays chosen.
        if (path.startsWith(root) && (best < 0 || root.size() > drives->itemData(best).toString().size()))
            best = i;
    }
    if (best >= 0)
        drives->setCurrentIndex(best);
}
