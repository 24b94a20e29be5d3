#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "browser/SettingsHost.h"
#include "browser/ThumbnailBuilder.h"

#include <QColor>
#include <QElapsedTimer>

class FileListBox;
namespace Magnifier { class Screen; }
class frmCopyMove;
class FormResizer;
class GifViewer;
class ImageBox;
class ImageList;
class PictureBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QScrollBar;
class QTimer;
class QTreeWidgetItem;
class ScrollBox;
class SplitBar;
class ThumbSheet;
class ToolSeparator;
class TreeView;

// The image browser's main window: toolbars, the folder tree over the file
// list, the magnifier view, and the picture area with the thumbnail strip
// and the single-picture pane. It lives for the whole run; closing it ends
// the program.
class frmPortfolio : public Form, public SettingsHost {
    Q_OBJECT
public:
    frmPortfolio();
    ~frmPortfolio() override;

    // Top toolbar
    ToolBar* ctbBar;
    ControlArray<ToolButton> button1;
    QLabel* lblStat;
    QLabel* lblCount;
    QLabel* Image2;
    ImageList* ImageList2;
    // Picture toolbar
    ToolBar* CtbBar3;
    ToolButton* ctbClips;
    ToolButton* ctbTela;
    ToolButton* ctbSlide;
    ToolButton* ctbSlideF;
    ToolSeparator* Separador1;
    ToolButton* ctbMoveTo;
    ToolButton* ctbCopyTo;
    ToolButton* ctbRename;
    ToolSeparator* Separador2;
    ToolButton* ctbProps;
    ToolButton* ctbTools;
    ToolButton* ctbRefresh;
    ToolButton* ctbEfeito;
    QLabel* lblNome;
    QLabel* lblNick;
    // Bottom toolbar
    ToolBar* ctbBar2;
    ToolButton* ZazedTBButton2;
    ToolSeparator* ZazedTBSeparator1;
    ToolButton* ctbmail;
    ToolSeparator* ZazedTBSeparator2;
    ToolButton* ctbpesquisa;
    ToolButton* ctbimprime;
    ToolButton* ctbajuda;
    QLabel* lblStatus;
    PictureBox* picProgress;
    PictureBox* picProgressSlide;
    QLabel* lbltamanho;
    ToolButton* cmdFechar;
    // Central area
    SplitBar* mcsplitbar1;
    SplitBar* mcsplitbar2;
    QWidget* PictHd;
    TreeView* tView;
    FileListBox* File1;
    PictureBox* Picture4;
    QScrollBar* VScroll1;
    QWidget* Picture1;
    QWidget* Pictclips;
    QWidget* picFrame;
    ThumbSheet* picSlide;
    QScrollBar* vsbSlide;
    PictureBox* picThumb;
    PictureBox* picLoad;
    QWidget* PictImagem;
    ScrollBox* ssScroll1;
    GifViewer* mcGif;
    ImageBox* Image1;
    // Hidden work controls
    QLabel* lblPath;
    QLabel* Image3;
    QTimer* Timer1;
    QTimer* Timer2;
    QLineEdit* txtSlide;
    QLineEdit* txtJanela;
    QLineEdit* txtFundo;
    QLineEdit* txtThumbs;
    QLineEdit* txtZoom;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QListWidget* FileListHidden;
    QComboBox* Drive1;
    QListWidget* Dir1;
    ImageList* ImageList1;
    PictureBox* pictTemp;
    FormResizer* Resize1;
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
    bool MouseOverPicture = false;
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

    // Thumbnail strip
    void ParseThumbSizes();
    void RefreshThumbnails();
    void Redimens();
    // The same rows; with toTop false the sheet stays where the user scrolled it.
    void Redimens(bool toTop);
    void Status(const QString& Texto);
    void optThumb_Click(int Index);
    void CtbClips_Click();
    void vsbSlide_Change();
    bool isBuildingThumbnails() const { return m_builder.isRunning(); }
    ThumbnailBuilder& thumbnailBuilder() { return m_builder; }

    // Layout and commands of this window
    void ArrangeToolbars();
    void mcsplitbar1_Resize();
    void mcsplitbar2_Resize();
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
    void ctbTools_Click();
    void ctbefeito_Click();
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
    void Picture4_DblClick();
    bool slideShowRunning() const { return m_slidesOn; }
    // Tests give their own screen; nullptr puts back the desktop.
    void setMagnifierScreen(Magnifier::Screen* screen);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildToolbars();
    void buildCentre();
    void buildHidden();
    void connectCommands();
    void buildZoomMenu();
    void connectTimers();
    void drawIdleCross();
    void setWindowColour(const QColor& colour);
    QString slidePath(int index) const;
    // Centres a picture that fits, else puts it at the corner; setMode sets the scroll bars too.
    void placeZoomed(bool setMode);
    void deleteShownFile(const QString& path);
    void convertShown(const QString& ending);
    frmCopyMove& copyMoveDialog();
    void Form_Resize();
    void LoadSettings();
    void LoadThumbnails();
    void InitProgress();
    void UpdateProgress(int percent, const QString& text);
    void thumbnailsArrived(int build, const QList<ThumbnailBuilder::Result>& results, int done, int total);
    void thumbnailsFinished(int build);
    void showFile(const QString& folder, const QString& name);
    void pointDir1(const QString& path);
    void selectDriveOf(const QString& folder);
    int numberOf(const QLineEdit* box) const;

    Database MainDb;
    Recordset ConfigRs;
    Recordset NickRs;
    QColor m_fullScreenColor = Qt::black;
    ThumbnailBuilder m_builder;
    int m_build = 0;
    bool m_loading = true;
    bool m_slidesOn = false;
    bool m_inPass = false;
    Magnifier::Screen* m_screen = nullptr;
};
