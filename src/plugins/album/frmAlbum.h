#pragma once
#include "browser/PictureWindow.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <functional>
#include <memory>

class DataControl;
class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class MusicModule;
class QAction;
class QMenu;
class SlideShow;
class PictureReading;

// One album: the rows of portfolio that share a nick, listed in a grid,
// shown as thumbnails and one picture at a time, with the record buttons
// that add, edit, save, cancel and delete rows.
class frmAlbum : public PictureWindow {
    Q_OBJECT
public:
    frmAlbum();
    ~frmAlbum() override;

    // A picture for the view is being read (off the window's thread).
    bool isReadingPicture() const;

    // Top bar (the rest is the shared window's)
    QLabel* lblcount;
    // Second bar
    ToolButton* ctbGrid;
    ToolButton* ZazedTBButton1;
    ToolButton* ctbVideo;
    ToolButton* ctbSom;
    QMenu* mnuSom;
    QAction* mnuPlay;
    QAction* mnuStop;
    QAction* mnuEdit;
    QLabel* lblnick;
    QWidget* Picture2;      // the marquee strip
    QLabel* txtLegenda;     // the caption, moving across the strip
    ToolButton* ctbAnima;
    ToolButton* ctbStop;
    // Bottom bar
    QLabel* lblstatus;
    // Centre: the magnifier over the three stacked panels
    QScrollBar* vScroll1;
    QWidget* PictGrid;
    DataGrid* DBGrid1;
    QWidget* pictFields;
    QLineEdit* txtId;
    QLineEdit* txtTitulo;
    QLineEdit* txtPath;
    QPushButton* Command1;
    QLineEdit* text1;
    QLineEdit* txtNick;
    QWidget* pictSom;
    QLabel* Label7;
    QLineEdit* txtSom;
    QPushButton* Command2;
    QLabel* txtNickSom;
    QPushButton* ctbSsom;
    QPushButton* cmdCsom;
    // Hidden work controls
    QComboBox* Combo1;      // the album's paths, in row order
    QLineEdit* txtslide;
    QLineEdit* Text4;
    SlideShow* Timer1;      // the slide show's passes
    QTimer* Timer3;         // the marquee's steps
    DataControl* Data1;
    DataControl* Data2;

    // The cell sizes of the strip, in pixels; the size setting does not change them.
    static constexpr int CellWidth = 80;
    static constexpr int CellHeight = 96;
    static constexpr int ThumbSize = 64;

    QString albumName() const { return m_albumName; }
    // Browse (false) or edit (true) state of the record buttons.
    bool isEditing() const { return m_editing; }

    void OpenAlbum();
    void NewPictureRecord();
    void button1_Click(int Index);
    // False when the name was refused (the focus is back in the box).
    bool txtNick_LostFocus();
    void txtPath_Change();
    void text1_Change();
    void Command1_Click();
    // Where the picture dialog opens: the folder last chosen from, else the
    // first album picture's folder that exists, else the user's pictures.
    static QString pictureDialogFolder(const QString& lastUsed, const QStringList& albumPaths);
    void ctbVideo_Click();
    void ZazedTBButton2_Click();
    void cmdFechar_Click();
    void ctbmail_Click();
    // The magnifier: the screen around the pointer, enlarged in Picture4.
    void Timer2_Timer();
    void Picture4_DblClick();
    // The screen area that fills a view of this size at this zoom, centred on the pointer.
    static QRect magnifiedArea(const QPoint& pointer, const QSize& view, int zoomPercent);
    void ArrangeAlbumLayout();
    void LoadSettings();
    // The full-screen view and the browser's settings page, shared with it.
    void ZazedTBButton1_Click();
    void applySettings(const SettingsValues& values) override;
    void Status(const QString& Texto) override;

    // Thumbnails and the picture view
    void RefreshAlbumThumbnails();
    void FillAlbumPaths();
    void UnloadAlbumThumbs();
    void LoadAlbumThumbnails();
    void optThumb_Click(int Index);
    void Image1_MouseUp(Qt::MouseButton Button);
    void CtbGrid_Click();
    void ctbimprime_Click();
    void vsbSlide_Change() override;
    // Slide show and marquee
    void ctbSlide_Click();
    void ctbSlideF_Click();
    void Timer3_Timer();
    void ctbAnima_Click();
    void ctbStop_Click();
    // The marquee's left edge, in twips.
    int legendaLeft() const { return m_legendaLeft; }
    void setLegendaLeft(int twips);

    // Album music
    MusicModule& music();
    void ctbSom_Click();
    void Command2_Click();
    void ctbSsom_Click();
    void cmdCsom_Click();
    void mnuEdit_Click();
    void mnuPlay_Click();
    void mnuStop_Click();
    // Tests: what the music button's pop-up does instead of showing the menu.
    std::function<void()> popupHook;

    // Tests: what printing does instead of reaching a printer; false when it failed.
    static void setPrintHook(std::function<bool(const QImage&, const QPoint&)> hook);

protected:
    // The album's cells keep their size whatever the setting says.
    QSize cellSize() const override { return QSize(CellWidth, CellHeight); }
    void arrangeWindow() override { ArrangeAlbumLayout(); }
    void followSplitBar1() override;
    void followSplitBar2() override;
    void Form_Resize() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildBars();
    void buildCentre();
    void buildPanels();
    void setReadingOrder();
    void setEditing(bool editing);
    void stackPanels();
    // Reopens the album's own row set and the grid's rows under the album name.
    bool selectAlbum();
    void reloadAlbum();
    // With fitted, only the size FitImage will give is read: the view asks
    // for the whole picture when a zoom goes past it. The file is read off
    // the window's thread (a newer read drops an older one); then gets
    // whether it was shown.
    void showPicture(const QString& path, bool fitted = true, std::function<void(bool)> then = {});
    // What the user is told of a picture refused for its size, naming the
    // file; empty when the file was not refused for its size.
    static QString sizeRefusal(const QString& path);
    // The envelope on only while the picture lblPath names is the one shown.
    void followShownPicture();
    // The open picture at its natural size, for printing.
    QImage naturalPicture() const;
    void showSlide(int index);
    void stopMarquee();
    void buildMusicPanel();
    void startAlbumMusic();
    bool selectMusic();

    Database m_db;
    Recordset m_albumRows;
    Recordset m_musicRow;
    Recordset m_config;
    QString m_albumName;
    // The file the picture view was last read from.
    QString m_shownPath;
    PictureReading* m_reading = nullptr;
    // What the read under way is for, and who waits for its answer.
    QString m_readingPath;
    bool m_readingFitted = false;
    QList<std::function<void(bool)>> m_afterRead;
    bool m_editing = false;
    int m_legendaLeft = 0;
    std::unique_ptr<MusicModule> m_music;
};
