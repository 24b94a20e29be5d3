#pragma once
#include "browser/PictureWindow.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/FileStamp.h"

#include <QColor>
#include <QHash>
#include <QElapsedTimer>

#include <functional>

class FileListBox;
class PictureReading;
namespace Magnifier { class Screen; }
class frmCopyMove;
class ImageList;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QScrollBar;
class QShortcut;
class QTimer;
class QTreeWidgetItem;
class TreeView;

// The image browser's main window: toolbars, the folder tree over the file
// list, the magnifier view, and the picture area with the thumbnail strip
// and the single-picture pane. It lives for the whole run; closing it ends
// the program.
class frmPortfolio : public PictureWindow {
    Q_OBJECT
public:
    frmPortfolio();
    ~frmPortfolio() override;

    // Top toolbar (the rest is the shared window's)
    QLabel* lblCount;
    ImageList* ImageList2;
    // Picture toolbar
    ToolButton* ctbClips;
    ToolButton* ctbTela;
    ToolSeparator* Separador1;
    ToolButton* ctbMoveTo;
    ToolButton* ctbCopyTo;
    ToolButton* ctbRename;
    ToolSeparator* Separador2;
    ToolButton* ctbProps;
    ToolButton* ctbRefresh;
    ToolButton* ctbEfeito;
    QLabel* lblNome;
    QLabel* lblNick;
    // Bottom toolbar
    ToolButton* ctbpesquisa;
    QLabel* lblStatus;
    // Central area
    QWidget* PictHd;
    TreeView* tView;
    FileListBox* File1;
    QScrollBar* VScroll1;
    // Hidden work controls
    QTimer* Timer1;
    QLineEdit* txtSlide;
    QLineEdit* Text1;
    QListWidget* FileListHidden;
    QComboBox* Drive1;
    QListWidget* Dir1;
    ImageList* ImageList1;
    PictureBox* pictTemp;
    // Popup menus
    QMenu* mnuConvert;
    QAction* mnuCBmp;
    QAction* mnuCJpg;
    QAction* mnuCIco;
    QMenu* mnuAllPlugins;
    QMenu* mnuzoom;
    QAction* mnuzoomais;
    QAction* mnuzoomenos;
    QMenu* mnuaumenta;
    QMenu* mnureduz;
    QAction* mnujanela;
    QAction* muatual;

    // Window-level state shared with the other windows
    QString DbPath;
    QString CurrentFileName;
    QColor fullScreenColor() const { return m_fullScreenColor; }
    Database& mainDb() { return MainDb; }
    Recordset& configRs() { return ConfigRs; }

    // Folder tree, file list and display
    void FillDriveTree();
    void TView_Expand(QTreeWidgetItem* node);
    void TView_NodeClick(QTreeWidgetItem* node);
    void tView_Click();
    void Drive1_Change();
    void File1_PathChange();
    void File1_Click();
    void UpdateConvertMenus();
    // The browser's own commands changed a file: the list, the strip and the
    // shown picture follow at once. was: the file's path before ("" for a new
    // file); now: its path after ("" when it is gone; was itself when only
    // its content changed).
    void followFile(const QString& was, const QString& now);
    // The full path of the picture shown; empty while none is.
    QString shownFile() const { return m_shownFile; }
    // A picture for the pane is being read (off the window's thread).
    bool isReadingPicture() const;
    // Another program changed the shown folder: the list, the strip and the
    // shown picture follow what is there now. Runs shortly after the
    // folder's watch reports a change; tests may run it at once.
    void followOutsideChanges();

    // Thumbnail strip
    void RefreshThumbnails();
    void Status(const QString& Texto) override;
    void optThumb_Click(int Index);
    void CtbClips_Click();

    // Layout and commands of this window
    void ArrangeToolbars();
    void DisableFileButtons();
    void ctbRefresh_Click();
    void ctbajuda_Click();
    void cmdFechar_Click();
    void mnuPlugin_Click(int index);

    // Commands of the toolbars and popup menus
    void Button1_Click(int Index);
    void ctbCopyTo_Click();
    void ctbMoveTo_Click();
    void ctbRename_Click();
    void ctbProps_Click();
    void ctbefeito_Click();
    // The effects window's "Aplicar" (through EffectsHandOff): the view shows the picture; one of
    // another size (a turn) is fitted in its own shape as a newly shown one.
    // False, and nothing changes, when path is no longer the shown file.
    // False too when the file was read again since the effects got it.
    bool applyEffects(const QString& path, const FileStamp& stamp, const QImage& picture);
    void ctbTela_Click();
    void ctbmail_Click();
    void ctbimprime_Click();
    void ZazedTBButton2_Click();
    void mnuCBmp_Click();
    void mnuCJpg_Click();
    void mnuCIco_Click();

    // Zoom
    void ctbpesquisa_Click();
    void zoomStep(double factor);
    // n : 1 and 1 : n of the picture's own size; 1 its own size.
    void zoomToRatio(double ratio);
    void mnujanela_Click();
    void Image1_MouseUp(Qt::MouseButton Button);

    // The settings page's "Aplicar": in force until the program ends.
    void applySettings(const SettingsValues& values) override;

    // Slide show and magnifier
    int SlideIndex = 0;
    QPoint MagnifierCenter;
    void ctbSlide_Click();
    void ctbSlideF_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    // The pause after the picture a pass shows (its timeout shows the next).
    QTimer* slidePause() const { return m_slidePause; }
    void Picture4_DblClick();
    // Tests give their own screen; nullptr puts back the desktop.
    void setMagnifierScreen(Magnifier::Screen* screen);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void arrangeWindow() override { ArrangeToolbars(); }
    void followSplitBar1() override;
    void followSplitBar2() override;
    void Form_Resize() override;
    QSize cellSize() const override;

private:
    void buildControls();
    void setReadingOrder();
    void buildToolbars();
    void buildCentre();
    void buildHidden();
    void connectCommands();
    void buildZoomMenu();
    void connectTimers();
    void drawIdleCross();
    void fitStatusLine();
    QString slidePath(int index) const;
    void nextSlide();
    void showSlideCount();
    // The list changed during a pass: the position and the count follow it.
    void followSlideList();
    void endSlides();
    // Centres a picture that fits, else puts it at the corner; setMode sets the scroll bars too.
    void placeZoomed(bool setMode);
    void deleteShownFile(const QString& path);
    // The list and the strip read the folder again; selected is marked in the list.
    void rereadFolder(const QString& selected);
    void convertShown(const QString& ending);
    void showProperties(const QString& path, const QImage& picture, qint64 bitmapBytes);
    frmCopyMove& copyMoveDialog();
    void LoadSettings();
    void LoadThumbnails();
    // What asks for a file to be shown: the list, a cell of the strip (its
    // size without the list's leading blank), or another program's change
    // (a file that does not load is said in the status line instead of a
    // box: that program may still be writing it).
    enum class ShowFrom { List, Strip, Outside };
    // The one road to a shown picture: the file is read first (off the
    // window's thread; a newer choice drops an older read), and only a
    // picture read becomes the one shown, marked in the list and the strip,
    // the one the commands act on. Nothing changes when it does not read;
    // then gets whether it was shown.
    void showFile(const QString& folder, const QString& name, ShowFrom from = ShowFrom::List,
                  std::function<void(bool)> then = {});
    bool showRead(const QString& folder, const QString& name, ShowFrom from, const FileStamp& stamp,
                  const QImage& picture, const QImage& fitted);
    // A chosen entry that is no longer there is said as gone, and the list
    // and the strip follow; true when it is there.
    bool stillThere(const QString& path);
    // The folder's files and their stamps as now listed, watched for changes.
    void watchFolder();
    // The shown file is watched however large its folder.
    void watchShown();
    void pointDir1(const QString& path);
    int numberOf(const QLineEdit* box) const;

    Database MainDb;
    Recordset ConfigRs;
    Recordset NickRs;
    QColor m_fullScreenColor = Qt::black;
    bool m_slidesOn = false;
    bool m_inPass = false;
    QTimer* m_slidePause = nullptr;
    int m_slidePauseMs = 0;
    // The file the pass shows, by name: the pass goes on after it.
    QString m_slideName;
    QShortcut* m_slideEscape = nullptr;
    Magnifier::Screen* m_screen = nullptr;
    QString m_shownFile;
    // Reads the pane's pictures: the list's, the strip's and the slides'.
    PictureReading* m_reading = nullptr;
    // Reads what a command shows of the file (its properties).
    PictureReading* m_commandReading = nullptr;
    // The shown file as it was when its picture was read.
    FileStamp m_shownStamp;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_followTimer = nullptr;
    // The listed files as they were when the list was read.
    QHash<QString, FileStamp> m_seen;
    // What the status line says of a change made outside the window, until
    // the user shows a picture or another folder.
    QString m_notice;
};
