#pragma once
#include <QLabel>

class QBuffer;
class QMovie;

// Shows and animates a GIF file at the viewer's own size. The path is set
// first; load() reads the file and reports a damaged or truncated one, play()
// shows it (loading it first when that was not done).
class GifViewer : public QLabel {
    Q_OBJECT
public:
    explicit GifViewer(QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path);

    // False when the file is missing, is not a regular file, is not a GIF or
    // ends before its last block.
    bool load();
    void play();
    void stop();
    bool isPlaying() const;
    QMovie* movie() const { return m_movie; }

    // True when the data holds every block of a GIF up to its trailer.
    static bool isComplete(const QByteArray& data);

private:
    QMovie* m_movie = nullptr;
    QBuffer* m_data = nullptr;
    QString m_fileName;
    QString m_loaded;
};
