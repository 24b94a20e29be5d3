#pragma once
#include <QSize>
#include <QString>
#include <QtGlobal>

class ImageBox;
class PictureBox;
class QWidget;

// The picture and file routines of the image browser, shared with the
// effects window, the album and the diary.
namespace Module1 {

// Where FitImage leaves a picture, in twips.
struct FitSize {
    qint64 height = 0;
    qint64 width = 0;
};

// Shrinks height and width together by steps of 1.2 (nearest whole number
// after each step, halves to even) until the height fits, then until the
// width fits. Computed in 64 bits, so large photos fit as small ones do.
FitSize fitSize(qint64 height, qint64 width, qint64 containerHeight, qint64 containerWidth);

// The size in pixels FitImage gives a picture of natural size in the container.
QSize fittedSize(const QSize& natural, const QSize& container);

// Fits the image control into the container (stretching it) and centres it in pic.
void FitImage(ImageBox& img, const QWidget& container, const QWidget& pic);

// What follows the first "." of the name (all of it without a "."), with a
// "." in front when withDot is true.
QString GetExtension(QString name, bool withDot);

// The path with its file name's last extension replaced by ending (no dot):
// x.jpeg and x.png give x.bmp; a name without one gets it added.
QString withExtension(const QString& path, const QString& ending);

// Lets events run until the seconds have passed; returns at once for 0 or
// less, and as soon as the program is asked to end.
void WaitSeconds(float seconds);

// " 512 Bytes", " 1.5 Kb", " 3 Mb": a leading blank, "." as decimal point
// whatever the language, at most two decimals (cut, not rounded).
QString FormatFileSize(qint64 bytes);

// True when the file's date can be read; false when it, its folder or its
// device is missing. Any other failure is shown in an "Error" box over the
// owner's window and gives false.
bool FileExists(const QString& path, QWidget* owner);

// Where no trash takes a file that is to go, the user decides whether it
// goes for good; Enter keeps it. True on OK.
bool askFinalDelete(QWidget* owner, const QString& title);

// Opens a document with the desktop's program for it; nothing for "".
void OpenDocument(const QString& path, QWidget* owner);

// Unloads the loaded forms, last loaded first; stops at a form that stays
// (one that refused, or the one whose own unload called this).
void UnloadAllForms();

// What the picture box shows, picture and drawing, becomes its picture.
void CommitPicture(PictureBox& pic);

}
