#pragma once
#include "platform/files/FileSystem.h"

#include <QListWidget>

// The file list box: the files of one folder that match its pattern, hidden
// ones out, sorted ignoring case. Setting another folder emits pathChange.
// A choice of an entry, by a click or by the keyboard (arrows, page keys,
// typing a name's first letters), emits click.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // False (and the list unchanged) when the folder cannot be read.
    bool setPath(const QString& folder, FileSystem::Error* error = nullptr);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Reads the folder again.
    void refresh();

    int listCount() const { return count(); }
    QString list(int index) const;
    // The selected entry's name, empty when none.
    QString fileName() const;

signals:
    void pathChange();
    void click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};
