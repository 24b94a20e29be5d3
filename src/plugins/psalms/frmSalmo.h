#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"

#include <QColor>
#include <QPoint>
#include <QTextCharFormat>
#include <optional>

class DataControl;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;
class QWidget;

// The psalms reader: one verse of sm.mdb at a time in a borderless window,
// stepped through with the bottom bar, found by psalm (FrmFind), copied, and
// shown in the font and colours of the preferences (frmOpt).
class frmSalmo : public Form {
    Q_OBJECT
public:
    frmSalmo();
    ~frmSalmo() override;

    // Top bar: banner, black panel and title
    ToolBar* ctbBar1;
    QLabel* Picture1;
    QWidget* Picture2;
    QLabel* lblTitulo;
    QTextEdit* rtfSalmo;
    // Bottom bar
    ToolBar* ctbBar2;
    ControlArray<ToolButton> ctbButton;
    QLabel* lblStatus;
    ToolButton* ZazedTBButton5;

    // The verse cursor and the current verse
    DataControl* Data1;
    QLineEdit* Text1;
    QLabel* lblSalmo;
    QLabel* lblVerso;
    QLabel* lblNumero;
    // The preferences row
    DataControl* Data2;
    QLineEdit* txtFonte;
    QLineEdit* txtEstilo;
    QLineEdit* txtTamanho;
    QLineEdit* txtCor;
    QLineEdit* txtFundo;
    QLineEdit* txtAbertura;
    QLineEdit* txtSalmo;
    QLineEdit* txtRandom;

    QMenu* mnupop;
    QAction* mnuCopy;
    QAction* mnuOpt;

    Ipc::HostRef objHost;

    // Why the load stopped (the main program or the book could not be had); empty when it did not.
    QString loadError() const { return m_loadError; }
    bool isFirstActivationPending() const { return m_firstActivation; }
    bool isDragging() const { return m_dragging; }

    void ctbButton_Click(int index);
    void ZazedTBButton5_Click();
    void mnuCopy_Click();
    void mnuOpt_Click();
    void GoToRandomPsalm();
    // The first verse of psalm n; without one, the first verse of the book (false).
    bool goToPsalm(int n);

    // The options preview: the whole text in this look, kept while the verses change.
    struct Look {
        QString family;
        QColor colour;
        QColor background;
        std::optional<int> size;
        QString style;
    };
    void applyPreview(const Look& look);
    QColor textColour() const;
    QColor backgroundColour() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Keys that no control took: the arrows and Page Up / Page Down step the verses.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The arrows and Page Up / Page Down step to the verse before or after,
    // as the bar's first two buttons do; false for any other key.
    bool stepByKey(const QKeyEvent& key);
    void buildControls();
    void showVerse();
    void showTitle();
    void applyPrefs();
    void setTitleBackground(const QColor& colour);

    Database m_book;
    QString m_loadError;
    bool m_firstActivation = false;
    bool m_dragging = false;
    QPoint m_dragOrigin;
    QTextCharFormat m_look;
};
