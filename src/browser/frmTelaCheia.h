#pragma once
#include "platform/forms/Form.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

class FormResizer;
class GifViewer;
class ImageBox;
class PictureReading;

// One picture alone on the whole screen, on the full-screen colour. It
// shows its host's picture: the host window's label lblPath, read once when
// the view loads. Arrows move the picture, clicks enlarge or reduce it, Esc
// closes the view.
class frmTelaCheia : public Form {
    Q_OBJECT
public:
    frmTelaCheia();

    ImageBox* Image1;
    GifViewer* mcGif;
    FormResizer* Resize1;

    // Loads the view for a host window (a fresh load reads its picture) and shows it.
    static frmTelaCheia& open(Form& host, const QColor& background);
    void setBackground(const QColor& colour);

    // How large the picture lies, before rounding to pixels.
    QSizeF imageSize() const { return m_size; }
    // Its picture is still being read.
    bool isReading() const;
    // The area the view covers; tests may give their own.
    QSize screenSize() const;
    void setScreenSize(const QSize& size) { m_screen = size; }

    void Form_KeyDown(int KeyCode);
    void Image1_MouseUp(Qt::MouseButton Button);

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void centre();
    void place();

    QPointF m_pos;
    QSizeF m_size;
    QSize m_screen;
    PictureReading* m_reading = nullptr;
    static Form* s_host;
};
