#pragma once
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"

class FormResizer;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The album chooser "Album": pick or type an album name and open it. Its
// being loaded keeps the plug-in's process alive; hosts close the album by
// closing this window.
class formOpen : public Form {
    Q_OBJECT
public:
    formOpen();

    QGroupBox* Frame1;
    QComboBox* Combo1;
    QPushButton* cmdOk;
    QPushButton* cmdFechar;
    QLabel* Label1;
    QLabel* Image1;
    QLabel* Image2;
    FormResizer* Resize1;

    // Kept for the host; never read.
    Ipc::HostRef objHost;

    // The reserved name: a new album.
    static QString newAlbumName() { return QStringLiteral("Novo Álbum"); }

    void cmdOk_Click();
    void cmdFechar_Click();

    // Why the book could not be had at load; empty when it could.
    QString loadError() const { return m_loadError; }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    // The names of the albums; false with m_loadError set when the book cannot be read.
    bool FillAlbumList();

    QString m_loadError;
};
