/*
 * Fills the screen with a borderless window holding either a playing GIF or a still picture. open
 * passes the host through a static pointer, and Form_Load takes the path from the host's label and
 * picks the control. A still is read in the background and appears when its callback runs. From
 * then on m_pos and m_size describe it in fractions of a pixel: keys change the position, clicks
 * change the size, and place rounds both onto Image1.
 */
#include "browser/frmTelaCheia.h"

#include "platform/controls/FormResizer.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Links.h"
#include "browser/PictureFile.h"
#include "browser/PictureJobs.h"
#include "platform/controls/PictureReading.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <cmath>

// Set only while open fetches the view; at other times it is null, and a load then finds no path.
Form* frmTelaCheia::s_host = nullptr;

namespace {

constexpr double ZoomStep = 1.3;
// Beyond this a side would not paint; below 1 pixel there is nothing to see.
constexpr double LargestSide = 32767.0;

}

// The filter on Image1 brings its mouse releases to this form, and the focus policy lets the form
// receive the arrow keys and Esc.
frmTelaCheia::frmTelaCheia()
{
    setObjectName(QStringLiteral("frmTelaCheia"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setBackground(Qt::black);
    Image1 = makeControl<ImageBox>(this, "Image1");
    Image1->installEventFilter(this);
    mcGif = makeControl<GifViewer>(this, "mcGif");
    mcGif->move(0, 0);
    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
    setFocusPolicy(Qt::StrongFocus);
}

// The host must be in s_host before Forms::get, since Form_Load has no parameter to receive it.
// Clearing it straight after keeps no pointer to a window that may close.
frmTelaCheia& frmTelaCheia::open(Form& host, const QColor& background)
{
    s_host = &host;
    frmTelaCheia& view = Forms::get<frmTelaCheia>();
    s_host = nullptr;
    view.setBackground(background);
    view.setWindowState(Qt::WindowFullScreen);
    view.showModeless(&host);
    view.activateWindow();
    view.setFocus();
    return view;
}

void frmTelaCheia::setBackground(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

// A size given through setScreenSize wins; 800 x 600 serves only when the widget has no screen.
QSize frmTelaCheia::screenSize() const
{
    if (m_screen.isValid())
        return m_screen;
    const QScreen* s = screen();
    return s ? s->geometry().size() : QSize(800, 600);
}

void frmTelaCheia::Form_Load()
{
    // Each step that fails is skipped: an unreadable path leaves the background alone.
    resize(screenSize());
    QString path;
    if (s_host)
        if (auto* label = Links::member<QLabel>(*s_host, QStringLiteral("lblPath")))
            path = label->text();
    if (path.toLower().contains(QStringLiteral(".gif"))) {
        Image1->hide();
        mcGif->raise();
        mcGif->show();
        mcGif->setFileName(path);
        // Its screen past the budget is not decoded at all.
        if (PictureFile::tooLarge(PictureFile::headerSize(path))) {
            mcGif->hide();
            return;
        }
        mcGif->load();
        // At the corner, at its own size, shrunk to the screen when larger.
        QSize s = mcGif->pictureSize();
        // A GIF of 3840 x 1080 on a 1920 x 1080 view becomes 1920 x 540; a smaller one is not
        // enlarged.
        if (s.isValid() && (s.width() > width() || s.height() > height()))
            s = s.scaled(size(), Qt::KeepAspectRatio);
        if (s.isValid())
            mcGif->resize(s);
        mcGif->play();
        return;
    }
    mcGif->hide();
    Image1->raise();
    Image1->hide();
    // Read off the window's thread: Esc closes the view at once, whatever the file.
    m_reading = new PictureReading(this);
    // A failed read returns early, so Image1 stays hidden over the plain background.
    m_reading->start(PictureJobs::toFit(path, QSize()), [this](const PictureReading::Result& r) {
        if (r.picture.isNull())
            return;
        Image1->setPicture(r.picture);
        Image1->show();
        // centre computes from m_size, so the size is stored first. It is also the base for later
        // zoom steps.
        m_size = r.picture.size();
        centre();
    });
}

bool frmTelaCheia::isReading() const
{
    return m_reading && m_reading->isReading();
}

// A 1000 x 500 picture on a 1920 x 1080 screen lands at (460, 290). A larger one gets negative
// coordinates and is cut equally on opposite sides. Any shift made with the arrows is lost here.
void frmTelaCheia::centre()
{
    const QSize s = screenSize();
    m_pos = QPointF((s.width() - m_size.width()) / 2.0, (s.height() - m_size.height()) / 2.0);
    place();
}

// Rounding happens only on the way to the control, so many small moves or zooms do not add up
// rounding errors.
void frmTelaCheia::place()
{
    Image1->setGeometry(int(std::lround(m_pos.x())), int(std::lround(m_pos.y())), int(std::lround(m_size.width())),
                        int(std::lround(m_size.height())));
}

// A step is a thirtieth of the screen height in both directions, 36 pixels on a height of 1080.
// Esc returns without calling place, because unload may have destroyed the view.
void frmTelaCheia::Form_KeyDown(int KeyCode)
{
    const double step = screenSize().height() / 30.0;
    switch (KeyCode) {
    case Qt::Key_Escape:
        unload();
        return;
    case Qt::Key_Up:
        m_pos.ry() -= step;
        break;
    case Qt::Key_Down:
        m_pos.ry() += step;
        break;
    case Qt::Key_Left:
        m_pos.rx() -= step;
        break;
    case Qt::Key_Right:
        m_pos.rx() += step;
        break;
    default:
        return;
    }
    place();
}

// A left click turns 800 x 600 into 1040 x 780, and a right click leads back. The new size is
// tested before anything is stored, so a refused step leaves size and position alone.
void frmTelaCheia::Image1_MouseUp(Qt::MouseButton Button)
{
    double factor = 0;
    if (Button == Qt::LeftButton)
        factor = ZoomStep;
    else if (Button == Qt::RightButton)
        factor = 1.0 / ZoomStep;
    else
        return;
    const QSizeF next = m_size * factor;
    // A step that would make a side too large to paint or vanish is not taken.
    if (next.width() > LargestSide || next.height() > LargestSide || next.width() < 1 || next.height() < 1)
        return;
    Image1->setStretch(true);
    m_size = next;
    centre();
}

// Esc can delete this object inside Form_KeyDown, so the guarded pointer is checked before going
// on. Keys without a meaning here are accepted too and do not travel to a parent.
void frmTelaCheia::keyPressEvent(QKeyEvent* e)
{
    QPointer<frmTelaCheia> alive(this);
    Form_KeyDown(e->key());
    if (alive)
        e->accept();
}

// Returning true ends the release here; Image1 does not get it.
bool frmTelaCheia::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Image1 && e->type() == QEvent::MouseButtonRelease) {
        Image1_MouseUp(static_cast<QMouseEvent*>(e)->button());
        return true;
    }
    return Form::eventFilter(watched, e);
}
