/*
 * Shows the files of one folder in a Qt list and reports folder changes and choices through two
 * signals. Every fill goes through FileSystem::listFiles with the stored folder and pattern, and
 * setPath stores a folder only after it was read. Mouse choices come from itemClicked, keyboard
 * ones from keyPressEvent.
 */
#include "platform/files/FileListBox.h"

#include <QKeyEvent>

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, &FileListBox::click);
}

void FileListBox::keyPressEvent(QKeyEvent* e)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(e);
    if (currentRow() != before && currentItem())
        emit click();
}

bool FileListBox::setPath(const QString& folder, FileSystem::Error* error)
{
    FileSystem::Error e = FileSystem::Error::None;
    const QStringList names = FileSystem::listFiles(folder, m_pattern, &e);
    if (error)
        *error = e;
    if (e != FileSystem::Error::None)
        return false;
    // Compared before m_path is overwritten. Setting the same folder again rereads it without
    // pathChange, and the signal goes out once the new names are in.
    const bool changed = folder != m_path;
    m_path = folder;
    clear();
    addItems(names);
    if (changed)
        emit pathChange();
    return true;
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    if (!m_path.isEmpty())
        refresh();
}

void FileListBox::refresh()
{
    clear();
    addItems(FileSystem::listFiles(m_path, m_pattern));
}

QString FileListBox::list(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QString FileListBox::fileName() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}
