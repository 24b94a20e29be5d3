/*
 * Shows the window where an album name is picked or typed, and opens that album. Loading records
 * the layout, starts a second program and fills the list from the portfolio table. The open button
 * unloads the album window already there and loads a new one, which reads the name from this
 * window's combo box, so the box must hold the final name before that load. Closing unloads the
 * other windows first, and one that stays cancels the close.
 */
#include "plugins/album/formOpen.h"

#include "plugins/album/frmAlbum.h"
#include "browser/Module1.h"
#include "platform/controls/FormResizer.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Application.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/StartProgram.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Twips, 1/1440 of an inch: 4800 by 3150 comes to 320 by 210 pixels at 96 dpi.
constexpr int DesignWidth = 4800;
constexpr int DesignHeight = 3150;
}

formOpen::formOpen()
{
    setObjectName(QStringLiteral("formOpen"));
    setMainWindow(true);
    setCaption(QStringLiteral("Album"));
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    setWindowIcon(QIcon(Paths::inProgramFolder(QStringLiteral("album.ico"))));

    Image1 = makeControl<QLabel>(this, "Image1", twipsRect(120, 120, 720, 720));
    Image1->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("imagens.ico"))));
    Image1->setScaledContents(true);
    Label1 = makeControl<QLabel>(this, "Label1", twipsRect(960, 240, 3720, 480));
    Label1->setText(QStringLiteral("Álbum de Imagens"));
    QFont serif(QStringLiteral("Serif"));
    serif.setStyleHint(QFont::Serif);
    serif.setPointSize(16);
    serif.setItalic(true);
    Label1->setFont(serif);
    Image2 = makeControl<QLabel>(this, "Image2", twipsRect(3960, 2280, 720, 720));
    Image2->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("foto.ico"))));
    Image2->setScaledContents(true);

    Frame1 = makeControl<QGroupBox>(this, "Frame1", twipsRect(120, 960, 3720, 2040));
    Frame1->setTitle(QStringLiteral("Abrir Album:"));
    Combo1 = makeControl<QComboBox>(Frame1, "Combo1", twipsRect(120, 360, 3480, 330));
    Combo1->setEditable(true);
    // Pressing Enter on a typed name does not add it to the list, which holds just what
    // FillAlbumList put there.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    cmdOk = makeControl<QPushButton>(Frame1, "cmdOk", twipsRect(120, 1200, 1620, 495));
    cmdOk->setText(QStringLiteral("Abrir"));
    cmdOk->setDefault(true);
    cmdFechar = makeControl<QPushButton>(Frame1, "cmdFechar", twipsRect(1980, 1200, 1620, 495));
    cmdFechar->setText(QStringLiteral("Fechar"));

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    connect(cmdOk, &QPushButton::clicked, this, &formOpen::cmdOk_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &formOpen::cmdFechar_Click);
}

void formOpen::Form_Load()
{
    // Every step that fails is skipped; a second process never gets here,
    // since the first one serves every object.
    BusyPointer hourglass;
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    Ipc::startProgram(QStringLiteral("Corvane"), Ipc::WindowMode::MinimizedFocus);
    // The result is not tested here: a failure is left in m_loadError for loadError(), and the
    // window still opens.
    FillAlbumList();
}

bool formOpen::FillAlbumList()
{
    Combo1->clear();
    // Added before the book is opened, so a new album can be chosen even when the book cannot be
    // read.
    Combo1->addItem(newAlbumName());
    // The connection lives only while the list is filled.
    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!db.isOpen()) {
        m_loadError = db.lastError();
        return false;
    }
    Recordset names;
    if (!names.open(db, QStringLiteral("select distinct nick from portfolio order by nick"))) {
        m_loadError = names.lastError();
    } else {
        for (bool more = names.moveFirst(); more && !names.isEOF(); more = names.moveNext()) {
            const QVariant nick = names.value(QStringLiteral("nick"));
            // A null name would otherwise show as a blank entry.
            if (!nick.isNull())
                Combo1->addItem(nick.toString());
        }
    }
    names.close();
    db.close();
    // A combo box selects the first item added to it, so the text is emptied here; left empty, it
    // makes cmdOk_Click fall back on the reserved name.
    Combo1->setEditText(QString());
    return m_loadError.isEmpty();
}

void formOpen::cmdOk_Click()
{
    // The name is written back into the box, not just kept here, because the album's Form_Load
    // reads it from there.
    if (Combo1->currentText().isEmpty())
        Combo1->setEditText(newAlbumName());
    const QString name = Combo1->currentText();
    if (frmAlbum* open = Forms::loaded<frmAlbum>())
        open->unload();
    // The first touch loads a fresh window, which opens the album named here.
    frmAlbum& album = Forms::get<frmAlbum>();
    // While loading, the album may ask about an unknown name and end the program on No, so it is
    // shown only if it is still the loaded window.
    if (!album.isUnloading() && Forms::loaded<frmAlbum>() == &album) {
        album.lblnick->setText(name);
        album.setCaption(QStringLiteral("Album: ") + name);
        album.showModeless(Forms::OwnsItself);
    }
}

void formOpen::cmdFechar_Click()
{
    // Every album window settles its row as its own close does; the
    // process ends once all of them have gone.
    if (unload())
        endProgram(0);
}

void formOpen::Form_Unload(bool& cancel)
{
    Module1::UnloadAllForms();
    // A window that stayed (a row its book refused, with the user told)
    // keeps the chooser too, the way back to it.
    for (Form* f : FormRegistry::instance().forms())
        if (f != this)
            cancel = true;
}
