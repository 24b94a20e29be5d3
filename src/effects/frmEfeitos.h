#pragma once
#include "browser/EffectsHandOff.h"
#include "platform/forms/Form.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <atomic>
#include <optional>

class ImageList;
class PictureBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTimer;
class ScrollBox;
class ToolBar;
class ToolButton;
class ToolSeparator;

// The effects window: runs the filters, flips and distortions over the
// picture the browser handed over, gives it back or writes it over the file.
// It only forwards to the engine, the distortions and the picture routines.
class frmEfeitos : public Form {
    Q_OBJECT
public:
    frmEfeitos();
    ~frmEfeitos() override;

    // The browser's hand-over: the picture's folder (no trailing "/"), its
    // file name, the picture, the file's path as the browser shows it, the
    // file's stamp when it was read and the window it opens over. Loads the window when needed, fills
    // it and shows it in front. Held while a filter or rotation runs.
    static void handOver(const EffectsHandOff::Request& request);
    // Registers handOver as the browser's way to the window.
    static void install();

    // The running filter's progress, kept across reopenings of the window.
    static std::atomic<int> FilterProgress;

    // A filter or a rotation is at work on the picture.
    bool busy() const;
    // Runs the filter menu item by its control name (tests, menus).
    void runFilterItem(const QString& control);
    QImage handedOver() const { return m_handedOver; }
    // The rotate and shake dialog says when its run starts and ends.
    void rotationStarted();
    void rotationEnded();

    QMenuBar* menuBar;
    QAction* mnuAplic;
    QAction* mnuSave;
    QAction* mnuDesfaz;
    QMenu* mnuFil;
    QMenu* mnuRotate;
    QAction* mnuFlipH;
    QAction* mnuFlipV;
    QAction* mnuDef;
    QMenu* mnuContorno;
    QMenu* mnuDefin;
    QAction* mnuSeurat;
    QAction* mnuShake;
    QAction* mnuDesbotado;
    QAction* mnuMosaic;
    QMenu* mnuCor;
    QAction* mnuGamma;

    ToolBar* ctbBar2;
    ToolButton* cmdFechar;
    ToolSeparator* CTBSeparator1;
    ToolButton* ZazedTBButton2;
    QLabel* lblStatus;
    QLabel* lblNome;
    ScrollBox* ScrollBox1;
    PictureBox* Picture1;
    PictureBox* Picture3;
    QLineEdit* txtPath;
    QTimer* Timer1;
    ImageList* ImageList2;

public slots:
    void mnuAplic_Click();
    void mnuSave_Click();
    void mnuDesfaz_Click();
    void mnuFlipH_Click();
    void mnuFlipV_Click();
    void mnuDef_Click();
    void mnuShake_Click();
    void mnuMosaic_Click();
    void mnuSeurat_Click();
    void mnuDesbotado_Click();
    void mnuGamma_Click();
    void Timer1_Timer();
    void cmdFechar_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ArrangeControls();
    void LoadOriginal();
    void runFilter(int number, int param);
    void filterEnded();
    void setWorkingPicture(const QImage& picture);
    void showFlip(const QString& caption);

    QImage m_handedOver;
    QString m_handedOverPath;
    // The file as it was read; a save over a file that changed since asks first.
    FileStamp m_stamp;
    QFutureWatcher<QImage> m_run;
    bool m_filterRunning = false;
    bool m_rotating = false;
    bool m_redrawing = false;
    // Held while a filter runs off the window's thread.
    std::optional<Forms::CloseHold> m_runHold;
};
