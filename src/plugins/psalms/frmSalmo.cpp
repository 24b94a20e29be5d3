/*
 * Shows one verse at a time in a frameless window whose title can be dragged. Form_Load opens the
 * book, refreshes its verses and attaches two data controls: Data1 walks the verses, Data2 holds
 * the preferences row. Each reposition of Data1 redraws text and title, so buttons, keys and the
 * find dialog only have to move the record. The first activation applies the preferences and picks
 * the start psalm, unless loading left an error. The options dialog works on the hidden boxes
 * bound to Data2 and previews through applyPreview.
 */
#include "plugins/psalms/frmSalmo.h"

#include "plugins/psalms/FrmFind.h"
#include "plugins/psalms/SalmosBook.h"
#include "plugins/psalms/SalmosRules.h"
#include "plugins/psalms/frmOpt.h"
#include "platform/db/DataControl.h"
#include "platform/db/RecordSteps.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/format/TextRules.h"
#include "platform/ipc/StartProgram.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

// The threshold is warning, so the debug messages below appear only when logging rules enable them
// for this category.
Q_LOGGING_CATEGORY(lcSalmos, "corvane.salmos", QtWarningMsg)

namespace {

// Sizes are in twips. The text area gets what the two bars leave: 5220 - 615 - 390 = 4215.
constexpr int kWidth = 6135;
constexpr int kHeight = 5220;
constexpr int kTopBar = 615;
constexpr int kBottomBar = 390;

QIcon picture(const char* name)
{
    return QIcon(Paths::inProgramFolder(QString::fromLatin1(name)));
}

} // namespace

frmSalmo::frmSalmo()
{
    setObjectName(QStringLiteral("frmSalmo"));
    setMainWindow(true);
    setWindowFlag(Qt::FramelessWindowHint);
    setCaption(QStringLiteral("Salmos"));
    setWindowIcon(picture("salmos.ico"));
    buildControls();
    // Centres in the available area, which leaves out taskbars and the like. Without a primary
    // screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmSalmo::~frmSalmo() = default;

// Creates the controls, binds them and connects their signals; no data is read here. Hidden fields
// come before the data controls that bind them, and parents before their children, since each step
// uses pointers set by an earlier one.
void frmSalmo::buildControls()
{
    setFixedSize(Fmt::twips(kWidth), Fmt::twips(kHeight));

    // Hidden work fields lie behind the text area.
    Text1 = makeHidden<QLineEdit>(this, "Text1");
    lblSalmo = makeHidden<QLabel>(this, "lblSalmo");
    lblVerso = makeHidden<QLabel>(this, "lblVerso");
    lblNumero = makeHidden<QLabel>(this, "lblNumero");
    txtFonte = makeHidden<QLineEdit>(this, "txtFonte");
    txtEstilo = makeHidden<QLineEdit>(this, "txtEstilo");
    txtTamanho = makeHidden<QLineEdit>(this, "txtTamanho");
    txtCor = makeHidden<QLineEdit>(this, "txtCor");
    txtFundo = makeHidden<QLineEdit>(this, "txtFundo");
    txtAbertura = makeHidden<QLineEdit>(this, "txtAbertura");
    txtSalmo = makeHidden<QLineEdit>(this, "txtSalmo");
    txtRandom = makeHidden<QLineEdit>(this, "txtRandom");

    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->bind(Text1, QStringLiteral("texto"));
    Data1->bind(lblSalmo, QStringLiteral("salmo"));
    Data1->bind(lblVerso, QStringLiteral("verso"));
    Data1->bind(lblNumero, QStringLiteral("numero"));
    // The one place where a record change reaches the screen; code that moves Data1 need not
    // redraw.
    connect(Data1, &DataControl::reposition, this, [this] {
        showVerse();
        showTitle();
    });
    Data2 = new DataControl(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->bind(txtFonte, QStringLiteral("fonte"));
    Data2->bind(txtEstilo, QStringLiteral("estilo"));
    Data2->bind(txtTamanho, QStringLiteral("tamanho"));
    Data2->bind(txtCor, QStringLiteral("cor"));
    Data2->bind(txtFundo, QStringLiteral("fundo"));
    Data2->bind(txtAbertura, QStringLiteral("abertura"));
    Data2->bind(txtSalmo, QStringLiteral("salmo"));

    // Top bar: the banner with the black title panel on it.
    ctbBar1 = makeControl<ToolBar>(this, "ctbBar1", twipsRect(0, 0, kWidth, kTopBar));
    Picture1 = makeControl<QLabel>(ctbBar1, "Picture1", twipsRect(15, 15, kWidth - 30, kTopBar - 30));
    Picture1->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("salmos.jpg"))));
    Picture1->setScaledContents(true);
    Picture2 = makeControl<QWidget>(Picture1, "Picture2", twipsRect(3000, 135, 1950, 315));
    Picture2->setAutoFillBackground(true);
    setTitleBackground(Qt::black);
    lblTitulo = makeControl<QLabel>(Picture2, "lblTitulo", QRect(QPoint(0, 0), Picture2->size()));
    lblTitulo->setText(QStringLiteral("Salmo:"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setStyleSheet(QStringLiteral("color: #f0f0f0; font-weight: bold; background: transparent;"));
    lblTitulo->installEventFilter(this);

    rtfSalmo = makeControl<QTextEdit>(this, "rtfSalmo",
                                      twipsRect(0, kTopBar, kWidth, kHeight - kTopBar - kBottomBar));
    rtfSalmo->setReadOnly(true);
    rtfSalmo->setAcceptRichText(false);
    rtfSalmo->setAlignment(Qt::AlignHCenter);
    // The reader's own menu is the only one: the text box's would open over it.
    rtfSalmo->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse events of a text edit arrive at its viewport and key events at the edit itself, so
    // both need the filter. It goes on after rtfSalmo is set, because eventFilter uses that
    // pointer for every object but the title.
    rtfSalmo->viewport()->installEventFilter(this);
    rtfSalmo->installEventFilter(this);

    // Bottom bar: four navigation buttons, the status and the close button.
    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, kHeight - kBottomBar, kWidth, kBottomBar));
    lblStatus = makeControl<QLabel>(ctbBar2, "lblStatus", twipsRect(1800, 60, 3600, 270));
    lblStatus->setAlignment(Qt::AlignCenter);
    ctbBar2->setStatusLabel(lblStatus);
    // Both arrays run in the order of the indexes that ctbButton_Click switches on, so a change
    // here must be made in all three places.
    static const char* const icons[] = {"salmoanterior.ico", "salmoproximo.ico", "salmoinicio.ico", "salmolocalizar.ico"};
    static const char* const hints[] = {"Versículo Anterior", "Próximo Versículo", "Salmo 1:1", "Localizar Salmo"};
    // The buttons start at 30, 435, 840 and 1245; the last ends at 1605, left of the status text
    // at 1800.
    for (int i = 0; i < 4; ++i) {
        auto* b = makeControl<ToolButton>(ctbBar2, "ctbButton", twipsRect(30 + i * 405, 15, 360, 360));
        b->setPicture(picture(icons[i]));
        // The hints hold accented letters, hence the UTF-8 conversion.
        b->setHint(QString::fromUtf8(hints[i]));
        b->setStatusLabel(lblStatus);
        ctbButton.add(i, b);
    }
    ctbButton.on(&ToolButton::clicked, [this](int i) { ctbButton_Click(i); });
    ZazedTBButton5 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton5", twipsRect(kWidth - 390, 15, 360, 360));
    ZazedTBButton5->setPicture(picture("salmofechar.ico"));
    ZazedTBButton5->setHint(QStringLiteral("Fechar"));
    ZazedTBButton5->setStatusLabel(lblStatus);
    connect(ZazedTBButton5, &ToolButton::clicked, this, &frmSalmo::ZazedTBButton5_Click);

    mnupop = new QMenu(this);
    mnupop->setObjectName(QStringLiteral("mnupop"));
    mnuCopy = mnupop->addAction(QStringLiteral("&Copiar"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnupop->addSeparator();
    mnuOpt = mnupop->addAction(QStringLiteral("&Opções"));
    mnuOpt->setObjectName(QStringLiteral("mnuOpt"));
    connect(mnuCopy, &QAction::triggered, this, &frmSalmo::mnuCopy_Click);
    connect(mnuOpt, &QAction::triggered, this, &frmSalmo::mnuOpt_Click);
}

// Runs in a fixed order: main program, book, verse refresh, record sources, preferences row, first
// drawing. A step the reader cannot do without stores its reason in m_loadError and returns, and
// Form_Activate then does nothing.
void frmSalmo::Form_Load()
{
    // The main program runs beside the reader; a second one ends itself.
    QString why;
    if (!Ipc::startProgram(QStringLiteral("corvane"), Ipc::WindowMode::MinimizedFocus, {}, &why)) {
        m_loadError = why;
        return;
    }
    // Arms the start work that Form_Activate does once.
    m_firstActivation = true;

    m_book = Database::openBook(QString::fromLatin1(SalmosBook::FileName));
    if (!m_book.isOpen()) {
        m_loadError = m_book.lastError();
        return;
    }
    // A book made before the verses now shipped gets them; a failure keeps the verses it has.
    QString refreshError;
    // Runs before the record sources are opened, so Data1 reads the verses as the refresh left
    // them.
    if (SalmosBook::refreshVerses(m_book, &refreshError) == SalmosBook::Refresh::Failed)
        qCDebug(lcSalmos) << "verses kept as they are:" << refreshError;

    Data1->setDatabase(m_book);
    // The order by numero decides what the next verse is, and also which verse of a psalm
    // goToPsalm finds first.
    Data1->setRecordSource(QStringLiteral("Select * from salmos order by numero asc"));
    Data2->setDatabase(m_book);
    Data2->setRecordSource(QStringLiteral("select * from prefs"));
    if (!Data1->refresh()) {
        m_loadError = Data1->lastError();
        return;
    }
    if (!Data2->refresh()) {
        m_loadError = Data2->lastError();
        return;
    }
    // Without its row the options could not be saved: the row comes back with the start values.
    Recordset& prefs = Data2->recordset();
    if (!prefs.hasCurrentRecord()) {
        const Salmos::Prefs seed = Salmos::seedPrefs();
        const QStringList values{seed.fonte, seed.estilo, seed.tamanho, seed.cor, seed.fundo, seed.abertura, seed.salmo};
        const QList<QLineEdit*> boxes{txtFonte, txtEstilo, txtTamanho, txtCor, txtFundo, txtAbertura, txtSalmo};
        // The new row is begun before the bound boxes are filled, so their texts belong to it when
        // update runs. If addNew fails the boxes are filled all the same, and this session starts
        // with the seed values.
        const bool added = prefs.addNew();
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(values[i]);
        if (added && !prefs.update()) {
            qCDebug(lcSalmos) << "preferences row not restored:" << prefs.lastError();
            prefs.cancelUpdate();
            // Filled again after the cancel, so that look and start psalm come from the seed
            // whatever the cancel did to the boxes.
            for (int i = 0; i < boxes.size(); ++i)
                boxes[i]->setText(values[i]);
        }
    }
    showVerse();
    showTitle();
}

// Does its work on the first activation only; coming back from a dialog or another window keeps
// the verse being read. The preferences are applied before the jump, so the start verse appears in
// the saved look.
void frmSalmo::Form_Activate()
{
    if (!m_firstActivation || !m_loadError.isEmpty())
        return;
    applyPrefs();
    // Any stored text but "aleatorio" starts at the stored psalm. The cap of 1e9 keeps a huge
    // number within an int; such a psalm is not found, and goToPsalm falls back to the first
    // record.
    if (txtAbertura->text() != QLatin1String("aleatorio"))
        goToPsalm(int(std::min(Fmt::val(txtSalmo->text()), 1e9)));
    else
        GoToRandomPsalm();
    m_firstActivation = false;
}

// Puts the stored look on the text box itself, through its font and palette. A size or colour that
// cannot be used leaves the present one in place. The preview works differently: applyPreview sets
// character formats, which win over this font and text colour.
void frmSalmo::applyPrefs()
{
    QFont font = rtfSalmo->font();
    font.setFamily(txtFonte->text());
    if (const auto size = Salmos::usableSize(txtTamanho->text()))
        font.setPointSize(*size);
    // The saved style too: what the options saved is what the next start shows.
    const Salmos::Style style = Salmos::styleFromText(txtEstilo->text());
    font.setBold(style == Salmos::Style::Bold);
    font.setItalic(style == Salmos::Style::Italic);
    rtfSalmo->setFont(font);
    QPalette palette = rtfSalmo->palette();
    if (const auto back = Salmos::colourFromValue(Fmt::val(txtFundo->text())))
        palette.setColor(QPalette::Base, *back);
    if (const auto fore = Salmos::colourFromValue(Fmt::val(txtCor->text())))
        palette.setColor(QPalette::Text, *fore);
    rtfSalmo->setPalette(palette);
    showVerse();
}

void frmSalmo::Form_Unload(bool&)
{
    // The dialogs go first: both reach into the reader and its records, which are closed below.
    if (auto* find = Forms::loaded<FrmFind>())
        find->unload();
    if (auto* options = Forms::loaded<frmOpt>())
        options->unload();
    Data1->close();
    Data2->close();
}

// The seed is the second of the day, so two starts within the same second open the same psalm. The
// number passes through the hidden txtRandom on its way to goToPsalm.
void frmSalmo::GoToRandomPsalm()
{
    const int n = Salmos::randomPsalm(Salmos::randomSeed(Clock::time()));
    txtRandom->setText(QString::number(n));
    goToPsalm(int(Fmt::val(txtRandom->text())));
}

// Makes the psalm's record with the lowest numero current and returns true. When there is none, or
// the search itself fails, it goes to the first record and returns false, so the reader does not
// stay where it was.
bool frmSalmo::goToPsalm(int n)
{
    Recordset& rs = Data1->recordset();
    if (rs.findFirst(QStringLiteral("salmo = ?"), {n}) && !rs.noMatch())
        return true;
    rs.moveFirst();
    return false;
}

void frmSalmo::ctbButton_Click(int index)
{
    Recordset& rs = Data1->recordset();
    switch (index) {
    case 0:
    case 1:
        // Index 0 steps back one verse and index 1 forward one.
        stepRecord(rs, index == 0 ? -1 : 1);
        break;
    case 2:
        rs.moveFirst();
        break;
    case 3: {
        // Modeless, so the reader can still be used while the dialog is open.
        Forms::get<FrmFind>().showModeless(this);
        break;
    }
    default:
        break;
    }
    // Clears the status line after each click, including steps made by key.
    lblStatus->clear();
}

void frmSalmo::ZazedTBButton5_Click()
{
    endProgram(0);
}

// Copies the whole verse, whatever part was selected before. With an empty text there is no
// selection, and the clipboard keeps its content. Moving the cursor to the start afterwards
// removes the highlight.
void frmSalmo::mnuCopy_Click()
{
    rtfSalmo->selectAll();
    if (rtfSalmo->textCursor().hasSelection())
        rtfSalmo->copy();
    QTextCursor c = rtfSalmo->textCursor();
    c.movePosition(QTextCursor::Start);
    rtfSalmo->setTextCursor(c);
}

void frmSalmo::mnuOpt_Click()
{
    Forms::get<frmOpt>().showModeless(this);
}

// Replaces the text and formats it anew, because alignment and character formats belong to the
// document's content, which changes with each verse. m_look is empty until the first preview;
// until then the box's own font and palette show through.
void frmSalmo::showVerse()
{
    rtfSalmo->setPlainText(Text1->text());
    QTextCursor c(rtfSalmo->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centred);
    if (!m_look.properties().isEmpty())
        c.mergeCharFormat(m_look);
}

void frmSalmo::showTitle()
{
    // Psalm 23, verse 1 reads "Salmo:23:1".
    lblTitulo->setText(QStringLiteral("Salmo:") + lblSalmo->text() + QLatin1Char(':') + lblVerso->text());
}

// Shows the options dialog's choices without storing them. The text attributes are kept in m_look,
// so that showVerse can put them on every later verse as well; the background goes into the
// palette, since it fills the whole box. An empty size leaves the size of an earlier preview, or
// else the box's own.
void frmSalmo::applyPreview(const Look& look)
{
    m_look.setFontFamilies({look.family});
    m_look.setForeground(look.colour);
    if (look.size)
        m_look.setFontPointSize(*look.size);
    switch (Salmos::styleFromText(look.style)) {
    case Salmos::Style::Bold:
        m_look.setFontWeight(QFont::Bold);
        break;
    case Salmos::Style::Italic:
        m_look.setFontItalic(true);
        break;
    case Salmos::Style::Normal:
        m_look.setFontWeight(QFont::Normal);
        m_look.setFontItalic(false);
        break;
    }
    QPalette palette = rtfSalmo->palette();
    palette.setColor(QPalette::Base, look.background);
    rtfSalmo->setPalette(palette);
    showVerse();
}

// A previewed colour wins over the palette's, just as it does on screen; before a preview the
// palette decides.
QColor frmSalmo::textColour() const
{
    if (m_look.hasProperty(QTextFormat::ForegroundBrush))
        return m_look.foreground().color();
    return rtfSalmo->palette().color(QPalette::Text);
}

QColor frmSalmo::backgroundColour() const
{
    return rtfSalmo->palette().color(QPalette::Base);
}

// Picture2 fills its own background from the Window role, and the title label on it is
// transparent, so this colour shows behind the text.
void frmSalmo::setTitleBackground(const QColor& colour)
{
    QPalette palette = Picture2->palette();
    palette.setColor(QPalette::Window, colour);
    Picture2->setPalette(palette);
}

// Turns a key into a click on the previous or next button and tells whether it did. Combinations
// with Shift, Ctrl or Alt are refused and keep their usual meaning, so Ctrl+C still reaches the
// text box.
bool frmSalmo::stepByKey(const QKeyEvent& key)
{
    // Arrow keys on the numeric pad carry the keypad modifier, so that one is let through.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        ctbButton_Click(0);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        ctbButton_Click(1);
        return true;
    default:
        return false;
    }
}

// Serves keys that reach the form; those pressed in the verse box are caught by eventFilter.
void frmSalmo::keyPressEvent(QKeyEvent* e)
{
    if (!stepByKey(*e))
        Form::keyPressEvent(e);
}

// Handles three things: dragging the window by its title, stepping verses from the text box, and
// the right-click menu. Returning true ends the event here; what is not handled goes on to the
// base class.
bool frmSalmo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblTitulo) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            // The grip point within the label stays fixed for the whole drag, because the label
            // moves along with the window.
            m_dragOrigin = static_cast<QMouseEvent*>(e)->position().toPoint();
            setTitleBackground(QApplication::palette().color(QPalette::Active, QPalette::Highlight));
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
                // Pressed at (10, 5) with the mouse now at (14, 8), the window moves 4 right and 3
                // down, which brings the grip point back under the mouse.
                move(x() + p.x() - m_dragOrigin.x(), y() + p.y() - m_dragOrigin.y());
                setTitleBackground(QApplication::palette().color(QPalette::Active, QPalette::Highlight));
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            setTitleBackground(QApplication::palette().color(QPalette::ButtonText));
            return true;
        default:
            break;
        }
    } else if (watched == rtfSalmo && e->type() == QEvent::KeyPress) {
        // The verse box would scroll its few lines; the keys step the verses.
        if (stepByKey(*static_cast<QKeyEvent*>(e)))
            return true;
    } else if (watched == rtfSalmo->viewport() && e->type() == QEvent::MouseButtonPress) {
        // Other buttons pass through, so text can still be selected with the left one.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            mnupop->popup(QCursor::pos());
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}
