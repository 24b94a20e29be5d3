#pragma once
#include <QListWidget>

class QComboBox;

// The browse panel's folder list: the folder's parent ("..") and its
// sub-folders; a double click opens one.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // Absolute, ending in "/".
    QString path() const { return m_path; }
    // False, and nothing changed, when the folder cannot be read.
    bool setPath(const QString& folder);

signals:
    void pathChanged(const QString& path);

private:
    void open(QListWidgetItem* item);
    QString m_path;
};

// Chooses, in a drive box whose entries carry their root path, the root
// that holds the folder: the longest one that starts its path.
void selectDriveOf(QComboBox* drives, const QString& folder);
