#pragma once
#include <QImage>
#include <QLabel>

#include <memory>

class QTimer;

// Shows and animates a GIF file at the viewer's own size. The path is set
// first; load() reads the file and reports a damaged or truncated one, play()
// shows it (loading it first when that was not done).
//
// Frames are decoded one by one as they are shown, off the window's thread
// and scaled to the viewer (never larger than a screen), and only a few are
// held: a small file can hold thousands of frames, each as large as its
// screen declares.
class GifViewer : public QLabel {
    Q_OBJECT
public:
    explicit GifViewer(QWidget* parent = nullptr);
    ~GifViewer() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path);

    // False when the file is missing, is not a regular file, is not a GIF or
    // ends before its last block.
    bool load();
    void play();
    void stop();
    bool isPlaying() const;

    // The GIF's own screen and its number of frames, from the file loaded.
    QSize pictureSize() const { return m_pictureSize; }
    int frameCount() const { return m_frameCount; }
    // The frame on show, at the size it was decoded for; how many frames
    // have been shown since the file was loaded.
    QImage currentFrame() const { return m_frame; }
    int framesShown() const { return m_shown; }
    // Decoded frames held now: the one on show and those ready after it.
    int framesHeld() const;

    // Frames decoded ahead of the one on show.
    static constexpr int FramesAhead = 2;
    // A frame is decoded at most this large on its longer side.
    static constexpr int LargestSide = 2048;

    // True when the data holds every block of a GIF up to its trailer.
    static bool isComplete(const QByteArray& data);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    struct Decoder;
    struct Frame {
        QImage image;
        int delay = 0;
        bool last = false;   // no frame comes after this one
    };
    void askForFrame();
    void frameDecoded(const std::shared_ptr<Decoder>& decoder, const Frame& frame);
    void showNext();
    void dropDecoder();
    QSize frameSize() const;

    std::shared_ptr<Decoder> m_decoder;
    QList<Frame> m_ready;
    QImage m_frame;
    QTimer* m_next = nullptr;
    QString m_fileName;
    QString m_loaded;
    QSize m_pictureSize;
    int m_frameCount = 0;
    int m_shown = 0;
    // How long the frame on show stays; as the web's browsers do, a delay
    // too short to see is a tenth of a second.
    int m_delay = 100;
    bool m_decoding = false;
    bool m_playing = false;
    bool m_due = false;     // the pause ended before the next frame was ready
    bool m_ended = false;   // the file has no more frames to give
};
