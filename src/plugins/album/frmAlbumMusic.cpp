// The album's music: its row of som, the music button with its pop-up menu,
// the music panel, and the music steps of opening and closing the window.
#include "plugins/album/MusicModule.h"
#include "plugins/album/frmAlbum.h"

#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

void frmAlbum::buildMusicPanel()
{
    Label7 = makeControl<QLabel>(pictSom, "Label7", twipsRect(60, 120, 3000, 240));
    Label7->setText(QStringLiteral("Arquivo ( Som ):"));
    txtSom = makeControl<QLineEdit>(pictSom, "txtSom", twipsRect(60, 360, 2400, 300));
    Command2 = makeControl<QPushButton>(pictSom, "Command2", twipsRect(2460, 360, 330, 300));
    Command2->setText(QStringLiteral("..."));
    txtNickSom = makeControl<QLabel>(pictSom, "txtNickSom", twipsRect(60, 780, 2700, 270));
    ctbSsom = makeControl<QPushButton>(pictSom, "ctbSsom", twipsRect(60, 1200, 1200, 375));
    ctbSsom->setText(QStringLiteral("Salvar"));
    cmdCsom = makeControl<QPushButton>(pictSom, "cmdCsom", twipsRect(1380, 1200, 1200, 375));
    cmdCsom->setText(QStringLiteral("Cancelar"));

    mnuSom = new QMenu(QStringLiteral("Som"), this);
    mnuSom->setObjectName(QStringLiteral("mnuSom"));
    mnuPlay = mnuSom->addAction(QStringLiteral("Play"));
    mnuPlay->setObjectName(QStringLiteral("mnuPlay"));
    mnuSom->addSeparator();
    mnuStop = mnuSom->addAction(QStringLiteral("Stop"));
    mnuStop->setObjectName(QStringLiteral("mnuStop"));
    mnuSom->addSeparator();
    mnuEdit = mnuSom->addAction(QStringLiteral("Editar"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));

    Data2 = new DataControl(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->bind(txtSom, QStringLiteral("som"));
    Data2->bind(txtNickSom, QStringLiteral("nick"));

    connect(ctbSom, &ToolButton::clicked, this, &frmAlbum::ctbSom_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAlbum::Command2_Click);
    connect(ctbSsom, &QPushButton::clicked, this, &frmAlbum::ctbSsom_Click);
    connect(cmdCsom, &QPushButton::clicked, this, &frmAlbum::cmdCsom_Click);
    connect(mnuPlay, &QAction::triggered, this, &frmAlbum::mnuPlay_Click);
    connect(mnuStop, &QAction::triggered, this, &frmAlbum::mnuStop_Click);
    connect(mnuEdit, &QAction::triggered, this, &frmAlbum::mnuEdit_Click);
}

MusicModule& frmAlbum::music()
{
    if (!m_music)
        m_music = std::make_unique<MusicModule>();
    return *m_music;
}

void frmAlbum::startAlbumMusic()
{
    if (!txtSom->text().isEmpty()) {
        music().StopPlay();
        music().FileName = txtSom->text();
        music().Play();
        mnuPlay->setEnabled(false);
    } else {
        mnuStop->setEnabled(false);
    }
}

void frmAlbum::ctbSom_Click()
{
    if (!txtSom->text().isEmpty()) {
        if (popupHook)
            popupHook();
        else
            mnuSom->popup(QCursor::pos());
        return;
    }
    const int answer = Dialogs::msgBox(
        QStringLiteral("Não há nenhuma música selecionada.\n\rDeseja escolhar uma música ?"), Msg::YesNo | Msg::Question,
        QStringLiteral("Som"));
    if (answer != Msg::Yes)
        return;
    if (!Data2->recordset().addNew()) {
        Dialogs::msgBox(QStringLiteral("Não foi possível escolher a música deste Álbum!\r\n") + Data2->recordset().lastError(),
                        Msg::Exclamation, Dialogs::appTitle());
        return;
    }
    ZOrder::bringToFront(pictSom);
    setEditing(true);
    txtNickSom->setText(txtNick->text());
    txtSom->setFocus();
}

void frmAlbum::Command2_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("M3U Playlist (*.m3u)|*.m3u|MP3 (*.mp3)|*.mp3|Wave (*.wav)|*.wav|Midi(*.mid)|*.mid|"
                                    "Todos os Formatos|*.m3u;*.mp3;*.wav;*.mid");
    const QString chosen = Dialogs::openFile(request);
    if (!chosen.isEmpty() && chosen != QStringLiteral(" "))
        txtSom->setText(chosen);
}

void frmAlbum::ctbSsom_Click()
{
    // A row that does not go in is told, and the panel stays with it.
    Recordset& rs = Data2->recordset();
    if (rs.editMode() != EditMode::None && !rs.update()) {
        Dialogs::msgBox(QStringLiteral("Não foi possível salvar a música deste Álbum!\r\n") + rs.lastError(),
                        Msg::Exclamation, Dialogs::appTitle());
        return;
    }
    selectMusic();
    ZOrder::bringToFront(PictGrid);
}

void frmAlbum::cmdCsom_Click()
{
    Data2->recordset().cancelUpdate();
    Data2->updateControls();
    ZOrder::bringToFront(PictGrid);
}

void frmAlbum::mnuEdit_Click()
{
    if (!Data2->recordset().hasCurrentRecord()) {
        Dialogs::msgBox(QStringLiteral("Este Álbum não tem música para editar."), Msg::Exclamation, Dialogs::appTitle());
        return;
    }
    ZOrder::bringToFront(pictSom);
    setEditing(true);
    Data2->recordset().edit();
    txtSom->setFocus();
}

void frmAlbum::mnuPlay_Click()
{
    music().FileName = txtSom->text();
    music().Play();
    mnuStop->setEnabled(true);
    mnuPlay->setEnabled(false);
}

void frmAlbum::mnuStop_Click()
{
    music().StopPlay();
    mnuStop->setEnabled(false);
    mnuPlay->setEnabled(true);
}
