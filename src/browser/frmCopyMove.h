#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/forms/Form.h"
#include "browser/FileTransfer.h"
#include "browser/SettingsHost.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QImage>

#include <functional>
#include <optional>

class FolderList;
class FormResizer;
class ImageBox;
class PictureBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The file-operations dialog: copy, move, rename, conversion to JPEG and
// the file's properties, chosen by its caption; its settings page lies on
// Picture5. Shown modeless: the browser stays usable while it is open.
class frmCopyMove : public Form {
    Q_OBJECT
public:
    frmCopyMove();

    // Window level
    QWidget* PictCopy;
    QWidget* Picture5;
    QLineEdit* Text2;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text8;
    FormResizer* Resize1;
    // Inside PictCopy
    QLabel* LblArquivo;
    QWidget* Picture1;
    QWidget* Picture2;
    QWidget* Picture3;
    QWidget* Picture4;
    QPushButton* cmdCopy;
    ControlArray<QPushButton> cmdsair;
    // Copy and move
    QLabel* Label1;
    QLineEdit* txtSource;
    QLabel* Label2;
    QLineEdit* txtTarget;
    QPushButton* cmdProcurar;
    // Browse
    QComboBox* Drive1;
    FolderList* Dir1;
    QPushButton* cmdVoltar;
    QPushButton* cmdOk;
    // Rename and JPEG
    QLabel* Label3;
    QLineEdit* Text1;
    QLabel* Label4;
    QScrollBar* HScroll1;
    QLineEdit* Text3;
    // Settings page
    ControlArray<QLabel> Label9;
    QComboBox* Combo1;
    ControlArray<PictureBox> Picture6;
    ControlArray<QPushButton> Command1;
    QCheckBox* Check1;
    QPushButton* cmdSave;
    QPushButton* cmdAplicar;
    // Properties
    ControlArray<QLabel> lblInfo;
    QLabel* lblcaminho;
    ImageBox* Image1;

    // The callers' modes. Each sets every control its mode shows, so a mode
    // chosen while the dialog is open in another leaves nothing stale.
    void prepareCopy(const QString& path, const QString& name);
    void prepareMove(const QString& path, const QString& name);
    void prepareRename(const QString& path, const QString& name);
    void prepareConvertJpg(const QString& path, const QString& name);
    struct Properties {
        QString path;
        QString name;
        QImage picture;           // as loaded
        QSize shownSize;          // the picture's size on the main window, in pixels
        qint64 fileBytes = 0;
        qint64 bitmapBytes = 0;   // the picture as an uncompressed bitmap
    };
    void prepareProperties(const Properties& p);
    // Reads the stored row once, when the page opens; applied edits that
    // were not stored stay on the page while it is open.
    void prepareSettings(SettingsHost& host);
    // The seven thumbnail sizes, in the order offered.
    static QStringList thumbSizes();

    void cmdCopy_Click();
    void cmdProcurar_Click();
    void cmdOk_Click();
    void cmdVoltar_Click();
    void cmdsair_Click(int Index);
    void Drive1_Change();
    void HScroll1_Change();
    void cmdSave_Click();
    void cmdAplicar_Click();
    void Combo1_Click();
    void Check1_Click();
    void Command1_Click(int Index);
    void Picture6_DblClick(int Index);

signals:
    // A file operation ended: was is the file's path before ("" for a new
    // file), now its path after.
    void fileChanged(const QString& was, const QString& now);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void Form_Unload(bool& cancel) override;

private:
    void buildControls();
    void fileMode(const QString& caption, const QString& action, const QString& name);
    void transferTo(bool move);
    void renameTo();
    void convertToJpg();
    // Asks before replacing; true when the user chose to replace.
    bool askReplace(const QString& target);
    // Asked where no trash takes the file replaced.
    FileTransfer::AskFinalDelete askFinalDelete();
    // Asks before replacing target, runs the replace and tells a failure
    // (after failed); the result when the new file took its place, else none.
    std::optional<FileTransfer::Replaced> replaceAsked(
        const QString& source, const QString& target, const QString& failed,
        const std::function<FileTransfer::Replaced(const FileTransfer::AskFinalDelete&)>& replace);
    void buildSettingsPage();
    void readSettings();
    void PickWindowColor();
    void PickScreenColor();
    void pickColour(int index, QLineEdit* number);

    Database SettingsDb;
    Recordset SettingsRs;
    SettingsHost* m_host = nullptr;
};
