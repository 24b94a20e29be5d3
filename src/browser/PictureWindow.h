#pragma once
#include "browser/SettingsHost.h"
#include "browser/ThumbnailBuilder.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/ToolBar.h"
#include "platform/forms/Form.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSize>

class FormResizer;
class GifViewer;
class ImageBox;
class PictureBox;
class QLabel;
class Recordset;
class QLineEdit;
class QScrollBar;
class QTimer;
class ScrollBox;
class SplitBar;
class ThumbSheet;
class ToolSeparator;

// What the image browser's window and the album's window are both made of:
// the top bar with its five record buttons, the second bar's slide buttons,
// the bottom bar with the maker link, mail, print, help, the progress box and
// the close button, the two split bars, and the left pane where the
// thumbnail strip and the picture view take turns. Each window builds its
// own controls around these and keeps its own names for the few that differ.
class PictureWindow : public Form, public SettingsHost {
    Q_OBJECT
public:
    ~PictureWindow() override;

    // Top bar
    ToolBar* ctbBar = nullptr;
    ControlArray<ToolButton> button1;
    QLabel* lblStat = nullptr;
    QLabel* Image2 = nullptr;
    // Second bar
    ToolBar* CtbBar3 = nullptr;
    ToolButton* ctbSlide = nullptr;
    ToolButton* ctbSlideF = nullptr;
    ToolButton* ctbTools = nullptr;
    // Bottom bar
    ToolBar* ctbBar2 = nullptr;
    ToolButton* ZazedTBButton2 = nullptr;
    ToolSeparator* ZazedTBSeparator1 = nullptr;
    ToolButton* ctbmail = nullptr;
    ToolSeparator* ZazedTBSeparator2 = nullptr;
    ToolButton* ctbimprime = nullptr;
    ToolButton* ctbajuda = nullptr;
    PictureBox* picProgress = nullptr;
    PictureBox* picProgressSlide = nullptr;
    QLabel* lbltamanho = nullptr;
    ToolButton* cmdFechar = nullptr;
    // Centre: the left pane and the magnifier
    SplitBar* mcsplitbar1 = nullptr;
    SplitBar* mcsplitbar2 = nullptr;
    PictureBox* Picture4 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Pictclips = nullptr;
    QWidget* picFrame = nullptr;
    ThumbSheet* picSlide = nullptr;
    QScrollBar* vsbSlide = nullptr;
    PictureBox* picThumb = nullptr;
    PictureBox* picLoad = nullptr;
    QWidget* PictImagem = nullptr;
    ScrollBox* ssScroll1 = nullptr;
    GifViewer* mcGif = nullptr;
    ImageBox* Image1 = nullptr;
    // Hidden work controls
    QLabel* lblPath = nullptr;
    QLabel* Image3 = nullptr;
    QLineEdit* txtJanela = nullptr;
    QLineEdit* txtFundo = nullptr;
    QLineEdit* txtThumbs = nullptr;
    QLineEdit* txtZoom = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QTimer* Timer2 = nullptr;
    FormResizer* Resize1 = nullptr;

    bool MouseOverPicture = false;

    // The thumbnail strip
    void ParseThumbSizes();
    void Redimens();
    // The same rows; with toTop false the sheet stays where the user scrolled it.
    void Redimens(bool toTop);
    virtual void vsbSlide_Change();
    void InitProgress();
    void UpdateProgress(int percent, const QString& text);
    virtual void Status(const QString& Texto) = 0;
    bool isBuildingThumbnails() const { return m_builder.isRunning(); }
    // A build that keeps the sheet as it is until it ends (updateThumbnails).
    bool isUpdatingThumbnails() const { return m_updating; }
    ThumbnailBuilder& thumbnailBuilder() { return m_builder; }

    // The settings page opened on this window.
    void ctbTools_Click();
    // The split bars moved: the panes follow. Nothing happens while the window
    // is minimized or still loading.
    void mcsplitbar1_Resize();
    void mcsplitbar2_Resize();
    // The colour around the picture.
    void setWindowColour(const QColor& colour);

protected:
    // The window's size as designed, in twips.
    PictureWindow(int designWidth, int designHeight);

    // Twips of a pixel size, and the pixel size of twips (never below zero).
    static int tw(int pixels);
    static int px(double twips);
    static QIcon programPicture(const char* name);
    ToolButton* pictureButton(QWidget* bar, const char* name, int left, const QIcon& icon, const char* hint,
                              int width = 345);

    // The hidden boxes, the magnifier timer and the resizer; the window's own
    // cell-height box comes first in the size cut.
    void buildHidden(QLineEdit* firstSizeBox);
    // The top bar at the window's width, its count label named countName.
    QLabel* buildTopBar(const char* const (&captions)[5], const char* countName, int statWidth, const char* logo);
    // The second bar with the slide buttons and the settings button.
    void buildSecondBar(const char* stopHint, int toolsLeft);
    // The bottom bar at the bottom of the window's design; the status label
    // is named statusName. Print and help start at printLeft.
    QLabel* buildBottomBar(int printLeft, const char* statusName, int statusLeft, int sizeLeft);
    // The two split bars over the centre, the magnifier view in the second.
    void buildSplitBars();
    // The left pane: the picture view under the thumbnail strip.
    void buildPicturePane();

    // The bars' parts that follow the window's size, and the panes of the left pane.
    void arrangeBars(QScrollBar* zoomBar);
    void fitPicturePane();
    // The stored settings into the hidden boxes, and the colour around the
    // picture; false when there is no settings row.
    bool readSettings(Recordset& config, QLineEdit* slideBox);
    // Resizer on, the first layout, the splitters' panes sized.
    void settleLayout();
    // Tab goes as the window reads: the commands, then the window's own
    // controls in the order given, then the bottom bar left to right.
    void setReadingOrder(const QList<QWidget*>& between);
    virtual void arrangeWindow() = 0;
    // The window's own panes after a split bar moved.
    virtual void followSplitBar1() = 0;
    virtual void followSplitBar2() = 0;
    virtual void Form_Resize() = 0;

    // The cell size the rows use.
    virtual QSize cellSize() const = 0;
    // Empties the sheet for a build of count files.
    void prepareSheet(int count);
    void startThumbnails(const QString& folder, const QStringList& names, int size);
    // The folder's files are now names: the squares of changed ones are
    // built, and then the sheet takes the order of names in one step, the
    // others keeping their squares. The place the user scrolled to and the
    // pressed cell stay, so a click during or after it lands on the picture
    // it was aimed at. An update under way is taken over with its names.
    void updateThumbnails(const QString& folder, const QStringList& names, const QStringList& changed, int size);
    void thumbnailsArrived(int build, const QList<ThumbnailBuilder::Result>& results, int done, int total);
    void thumbnailsFinished(int build);

    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // Set by the window: the status and count labels, and the bottom bar's
    // left part in the order its controls follow each other.
    QLabel* m_statusLine = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_firstSizeBox = nullptr;
    QList<QWidget*> m_bottomRow;
    // A strip narrower than one cell keeps its cells where they are.
    bool m_narrowKeepsCells = false;
    bool m_loading = true;
    const int m_designWidth;
    const int m_designHeight;
    ThumbnailBuilder m_builder;
    int m_build = 0;

private:
    void finishUpdate();

    // The square size of the sheet's pictures.
    int m_squareSize = 0;
    bool m_updating = false;
    QStringList m_updateNames;
    QStringList m_updateChanged;
    QHash<QString, QImage> m_updateFresh;
};
