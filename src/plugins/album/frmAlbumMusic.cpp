// The album's music: its row of som, the music button with its pop-up menu,
// the music panel, and the music steps of opening and closing the window.
#include "plugins/album/MusicModule.h"
#include "plugins/album/frmAlbum.h"

#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/format/TextRules.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Builds the music panel, the pop-up menu and Data2, then connects them. pictSom and ctbSom are
// used but not created here, so both have to exist before this runs; the connections come last
// because they need the widgets and menu entries made above.
void frmAlbum::buildMusicPanel()
{
    // Laid out like the edit panel: whole in the pane the window opens with.
    auto* panel = new QGridLayout(pictSom);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setVerticalSpacing(2);
    panel->setColumnStretch(1, 1);
    Label7 = makeControl<QLabel>(pictSom, "Label7");
    Label7->setText(QStringLiteral("Arquivo ( Som ):"));
    txtSom = makeControl<QLineEdit>(pictSom, "txtSom");
    Command2 = makeControl<QPushButton>(pictSom, "Command2");
    Command2->setText(QStringLiteral("..."));
    Command2->setFixedWidth(Fmt::twips(600));
    txtNickSom = makeControl<QLabel>(pictSom, "txtNickSom");
    panel->addWidget(Label7, 0, 0);
    panel->addWidget(txtSom, 0, 1);
    panel->addWidget(Command2, 0, 2);
    panel->addWidget(txtNickSom, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (auto [button, name, caption] : {std::tuple{&ctbSsom, "ctbSsom", "Salvar"}, std::tuple{&cmdCsom, "cmdCsom", "Cancelar"}}) {
        *button = makeControl<QPushButton>(pictSom, name);
        (*button)->setText(QString::fromLatin1(caption));
        buttons->addWidget(*button);
    }
    buttons->addStretch(1);
    panel->addLayout(buttons, 2, 1, 1, 2);
    panel->setRowStretch(3, 1);

    mnuSom = new QMenu(QStringLiteral("Som"), this);
    mnuSom->setObjectName(QStringLiteral("mnuSom"));
    // Play, Stop and Editar, a separator between each two.
    for (auto [entry, name, caption] : {std::tuple{&mnuPlay, "mnuPlay", "Play"}, std::tuple{&mnuStop, "mnuStop", "Stop"},
                                        std::tuple{&mnuEdit, "mnuEdit", "Editar"}}) {
        if (!mnuSom->isEmpty())
            mnuSom->addSeparator();
        *entry = mnuSom->addAction(QString::fromLatin1(caption));
        (*entry)->setObjectName(QLatin1String(name));
    }

    // The two bound controls stand for the current row of som: the click handlers read the file
    // name from txtSom, not from the recordset.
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

// The player is made at the first call and owned by m_music; later calls get the same one while it
// is held there.
MusicModule& frmAlbum::music()
{
    if (!m_music)
        m_music = std::make_unique<MusicModule>();
    return *m_music;
}

// Takes the file from txtSom, so Data2 has to show the album's row before this runs. Each branch
// switches off one menu entry and leaves the other in the state it had.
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

// The text in the box decides: with a file name the menu opens; without one the user is asked, and
// Yes starts a new row, left pending for ctbSsom_Click to write or cmdCsom_Click to drop.
void frmAlbum::ctbSom_Click()
{
    if (!txtSom->text().isEmpty()) {
        if (popupHook)
            popupHook();
        else
            mnuSom->popup(QCursor::pos());
        return;
    }
    const int answer = Dialogs::msgBox(this, 
        QStringLiteral("Não há nenhuma música selecionada.\n\rDeseja escolhar uma música ?"), Msg::YesNo | Msg::Question,
        QStringLiteral("Som"));
    if (answer != Msg::Yes)
        return;
    // Comes before the panel is raised, so a refusal leaves the panels and record buttons as they
    // were.
    if (!Data2->recordset().addNew()) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível escolher a música deste Álbum!\r\n") + Data2->recordset().lastError(),
                        Msg::Exclamation, Dialogs::appTitle());
        return;
    }
    ZOrder::bringToFront(pictSom);
    setEditing(true);
    // The panel has no box for the nick, so the bound label is filled from the album's own to tie
    // the new row to it.
    txtNickSom->setText(txtNick->text());
    txtSom->setFocus();
}

void frmAlbum::Command2_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("M3U Playlist (*.m3u)|*.m3u|MP3 (*.mp3)|*.mp3|Wave (*.wav)|*.wav|Midi(*.mid)|*.mid|"
                                    "Todos os Formatos|*.m3u;*.mp3;*.wav;*.mid");
    const QString chosen = Dialogs::openFile(this, request);
    // An empty answer or a single space keeps the name already in the box.
    if (!chosen.isEmpty() && chosen != QStringLiteral(" "))
        txtSom->setText(chosen);
}

void frmAlbum::ctbSsom_Click()
{
    // A row that does not go in is told, and the panel stays with it.
    Recordset& rs = Data2->recordset();
    // With no add or edit pending, update() is skipped and the panel gives way to the grid.
    if (rs.editMode() != EditMode::None && !rs.update()) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível salvar a música deste Álbum!\r\n") + rs.lastError(),
                        Msg::Exclamation, Dialogs::appTitle());
        return;
    }
    selectMusic();
    ZOrder::bringToFront(PictGrid);
}

void frmAlbum::cmdCsom_Click()
{
    // The pending row is dropped first, then the bound controls are filled again from the
    // recordset. Otherwise txtSom could keep the abandoned name, and the music button and Play go
    // by that box.
    Data2->recordset().cancelUpdate();
    Data2->updateControls();
    ZOrder::bringToFront(PictGrid);
}

void frmAlbum::mnuEdit_Click()
{
    if (!Data2->recordset().hasCurrentRecord()) {
        Dialogs::msgBox(this, QStringLiteral("Este Álbum não tem música para editar."), Msg::Exclamation, Dialogs::appTitle());
        return;
    }
    ZOrder::bringToFront(pictSom);
    setEditing(true);
    // While the edit mode is None, ctbSsom_Click writes nothing, so the row has to be put in edit
    // mode here.
    Data2->recordset().edit();
    txtSom->setFocus();
}

// Reads the box at each call, so a file chosen in the panel since the last Play is the one handed
// over. Play and Stop swap their enabled state here and swap back in mnuStop_Click.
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
