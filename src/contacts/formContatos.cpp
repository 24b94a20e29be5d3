/*
 * Builds and runs the contacts window: a grid on the left, the record view beside it, two button
 * bars, and the sort and plug-in menus. One data control feeds both the grid and the bound fields,
 * and its reposition signal refreshes what is not bound, such as the photo. The constructor
 * creates the widgets, Form_Load opens the book and runs the list, and Form_Activate applies the
 * birthday filter. Searches, sorts and closing a search go through replaceSource(), which returns
 * to the former list when a statement fails. m_loadError, m_params and m_sort carry the state
 * between these calls.
 */
#include "contacts/formContatos.h"

#include "contacts/ContactRecord.h"
#include "contacts/formDados.h"
#include "contacts/formPesquisaContatos.h"

#include "platform/forms/Links.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/HyperlinkLabel.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/WindowDirectory.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"
#include "pluginhost/modPlugin.h"
#include "shared/modShared.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <utility>

using ContactSources::SortEntry;
using ContactSources::SortField;

namespace {

const QString kReadFailure = QStringLiteral("Não foi possível ler os contatos.");

} // namespace

formContatos::formContatos()
{
    setObjectName(QStringLiteral("formContatos"));
    setMainWindow(true);
    setCaption(QStringLiteral("Contatos"));
    setHelpContextId(3);
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    // Moving over the free surface empties the status label.
    setMouseTracking(true);
    // Widgets are created here, but no data is read until Form_Load opens the book and refreshes
    // the data control.
    buildControls();
}

formContatos::~formContatos() = default;

void formContatos::buildControls()
{
    // Top bar: the record buttons, side by side in the order 0, 2, 3, 1, 5
    // (there is no element 4), and the credits picture.
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, 0, DesignWidth, 540));
    struct Top { int index; const char* caption; const char* picture; };
    // The rows stand in screen order, while the first number is the element's index in the array.
    // Button1_Click receives that index, so moving a row changes the place of a button but not its
    // action.
    const Top tops[] = {
        {0, "Novo", "novocontato.ico"}, {2, "Editar", "editarcontato.ico"}, {3, "Excluir", "excluircontato.ico"},
        {1, "Foto", "foto.ico"},        {5, "Álbum", "album.ico"},
    };
    // Each button is 1200 twips wide and follows the last without a gap, so the left edges are 30,
    // 1230, 2430, 3630 and 4830.
    int left = 30;
    for (const Top& t : tops) {
        auto* b = makeControl<ToolButton>(ctbBar, "button1", twipsRect(left, 15, 1200, 489));
        b->setCaption(QString::fromUtf8(t.caption));
        b->setPicture(QIcon(Paths::inProgramFolder(QLatin1String(t.picture))));
        button1.add(t.index, b);
        left += 1200;
    }
    button1.on(&ToolButton::clicked, [this](int i) { Button1_Click(i); });
    Image2 = makeControl<QLabel>(ctbBar, "Image2", twipsRect(8160, 25, 489, 489));
    Image2->setScaledContents(true);
    showPicture(Image2, QStringLiteral("emblema.ico"));
    // A QLabel has no click signal, so the form has to watch the picture's events itself.
    Image2->installEventFilter(this);

    // The list on the left.
    DBGrid1 = makeControl<DataGrid>(this, "DBGrid1", twipsRect(0, 540, 2475, 5235));
    // The data control must exist before buildRecordView() runs, because the fields made there are
    // bound to it at once.
    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    DBGrid1->setDataSource(Data1);
    // The nickname as wide as its caption, the name the rest; both widen with the grid.
    DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumns({
        {QStringLiteral("NickName"), QStringLiteral("nick"), {}, QStringLiteral("Nick"), true},
        {QStringLiteral("Nome"), QStringLiteral("nome"), {}, {}, true},
    });

    // These three calls fill the members that the later handlers use without a null check, so all
    // of them must run before the form is shown.
    buildRecordView();
    buildBottomBar();
    buildMenus();

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    const QPixmap hand(Paths::inProgramFolder(QStringLiteral("mao.ico")));
    // When the icon cannot be loaded the system's pointing hand stands in. Otherwise the hot spot,
    // the pixel that counts as the pointer's position, is at x 10 and y 1 of the picture.
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 10, 1);

    // A resize redraws the photo once it has settled, not at every step.
    m_photoTimer = new QTimer(this);
    // Starting a running single-shot timer begins its 60 ms again, so a quick run of starts ends
    // in one call of showPhoto().
    m_photoTimer->setSingleShot(true);
    m_photoTimer->setInterval(60);
    connect(m_photoTimer, &QTimer::timeout, this, [this] { showPhoto(); });

    // Runs each time the data control reports a new position. The flags are needed because the
    // bound fields are filled one after another: choosing a number in the middle could mix the old
    // contact's values with the new one's. std::exchange reads and clears a flag in one step, so
    // one change leads to one new choice.
    connect(Data1, &DataControl::reposition, this, [this] {
        boundLabelsMoved();
        // A number changed while the record was being shown: choose again
        // now that every field holds the new contact.
        if (std::exchange(m_phonesChanged, false))
            ChooseShownPhone();
        if (std::exchange(m_faxesChanged, false))
            ChooseShownFax();
        showPhoto();
    });
}

// Makes one line of a tab page and, when a field is named, binds it to that column of the current
// contact. An empty field name gives a fixed label whose text the caller sets.
QLabel* formContatos::tabLabel(QWidget* page, const char* name, int left, int top, int width, const QString& field)
{
    auto* l = makeControl<QLabel>(page, name, twipsRect(left, top, width, 285));
    // Without this a QLabel guesses the format, and stored text that looks like HTML would be
    // rendered as markup.
    l->setTextFormat(Qt::PlainText);
    if (!field.isEmpty())
        Data1->bind(l, field);
    return l;
}

// Creates the controls that show one contact: photo, heading, phone frames and the five tab pages,
// followed by hidden fields that hold values for the code. Binding is done here once; from then on
// the data control fills the bound fields as the current record changes.
void formContatos::buildRecordView()
{
    OLE1 = makeControl<QLabel>(this, "OLE1", twipsRect(2535, 585, 1860, 2055));
    OLE1->setFrameShape(QFrame::StyledPanel);
    OLE1->setAlignment(Qt::AlignCenter);

    lblnick = makeControl<QLabel>(this, "lblnick", twipsRect(4470, 600, 4155, 375));
    QFont bold = lblnick->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblnick->setFont(bold);
    lblprofissao = makeControl<QLabel>(this, "lblprofissao", twipsRect(4470, 990, 4155, 285));
    for (QLabel* l : {lblnick, lblprofissao})
        l->setTextFormat(Qt::PlainText);

    buildPhoneFrames();

    SSTab1 = makeControl<TabDialog>(this, "SSTab1", twipsRect(2535, 2700, 6090, 3030));
    // The tabs appear in the order of these calls, from Endereço to Comentários.
    auto page = [this](const QString& caption) { return SSTab1->addPage(caption); };

    QWidget* address = page(QStringLiteral("Endereço"));
    lblnome = tabLabel(address, "lblnome", 120, 120, 5700, QStringLiteral("nome"));
    lblendereco = tabLabel(address, "lblendereco", 120, 480, 5700, QStringLiteral("endereco"));
    lblbairro = tabLabel(address, "lblbairro", 120, 840, 2800, QStringLiteral("bairro"));
    lblcidade = tabLabel(address, "lblcidade", 3000, 840, 2800, QStringLiteral("cidade"));
    lblcep = tabLabel(address, "lblcep", 120, 1200, 1500, QStringLiteral("cep"));
    lbluf = tabLabel(address, "lbluf", 1700, 1200, 600, QStringLiteral("uf"));
    // The column name carries an accent here, unlike PaisFirma on the next page, and must be
    // written as the table has it.
    Label4 = tabLabel(address, "Label4", 2400, 1200, 2800, QStringLiteral("país"));

    QWidget* work = page(QStringLiteral("Trabalho"));
    Label6 = tabLabel(work, "Label6", 120, 120, 5700, QStringLiteral("Firma"));
    Label7 = tabLabel(work, "Label7", 120, 480, 5700, QStringLiteral("EnderFirma"));
    Label8 = tabLabel(work, "Label8", 120, 840, 2800, QStringLiteral("BairFirma"));
    Label9 = tabLabel(work, "Label9", 3000, 840, 2800, QStringLiteral("CidFirma"));
    Label10 = tabLabel(work, "Label10", 120, 1200, 1500, QStringLiteral("cepFirma"));
    Label11 = tabLabel(work, "Label11", 1700, 1200, 600, QStringLiteral("ufFirma"));
    Label12 = tabLabel(work, "Label12", 2400, 1200, 2800, QStringLiteral("PaisFirma"));

    QWidget* internet = page(QStringLiteral("Internet"));
    // The captions on this page pass an empty field name, so they keep their text whatever contact
    // is current.
    Label13 = tabLabel(internet, "Label13", 120, 120, 1100, {});
    Label13->setText(QStringLiteral("e-Mail:"));
    Label14 = tabLabel(internet, "Label14", 120, 480, 1100, {});
    Label14->setText(QStringLiteral("Homepage:"));
    Label15 = tabLabel(internet, "Label15", 120, 840, 1100, {});
    Label15->setText(QStringLiteral("# ICQ:"));
    // The two links are not bound here; the e-mail and homepage columns are bound to the hidden
    // Label1 and lblHP further down.
    hyLabel1 = makeControl<HyperlinkLabel>(internet, "hyLabel1", twipsRect(1260, 120, 4560, 285));
    HyLabel2 = makeControl<HyperlinkLabel>(internet, "HyLabel2", twipsRect(1260, 480, 4560, 285));
    Label2 = tabLabel(internet, "Label2", 1260, 840, 2000, QStringLiteral("uin"));
    // The labels' clicks are the book's own: a mail through the mail
    // program, a page only when it is a web address.
    hyLabel1->installEventFilter(this);
    HyLabel2->installEventFilter(this);
    hyLabel1->setMouseTracking(true);

    QWidget* other = page(QStringLiteral("Outras Atividades"));
    Label3 = tabLabel(other, "Label3", 120, 120, 5700, {});
    Label3->setText(QStringLiteral("Outras Atividades, Interesses, Hobbies:"));
    Text2 = makeControl<QPlainTextEdit>(other, "Text2", twipsRect(120, 450, 5700, 2000));

    QWidget* comments = page(QStringLiteral("Comentários"));
    Label5 = tabLabel(comments, "Label5", 120, 120, 5700, {});
    Label5->setText(QStringLiteral("Comentários:"));
    txtComments = makeControl<QPlainTextEdit>(comments, "txtComments", twipsRect(120, 450, 5700, 2000));
    // The book only shows them; contacts are changed in the data-entry form.
    for (QPlainTextEdit* box : {Text2, txtComments}) {
        // Read-only still allows selecting and copying the text, which disabling the box would
        // not.
        box->setReadOnly(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    Data1->bind(Text2, QStringLiteral("interesses"));
    Data1->bind(txtComments, QStringLiteral("comentario"));
    SSTab1->setMouseTracking(true);
    SSTab1->installEventFilter(this);

    // Bound members out of sight.
    Text1 = makeHidden<QLineEdit>(this, "Text1");
    txtsigno = makeHidden<QLineEdit>(this, "txtsigno");
    Lblnasc = makeHidden<QLabel>(this, "Lblnasc");
    Label1 = makeHidden<QLabel>(this, "Label1");
    lblHP = makeHidden<QLabel>(this, "lblHP");
    File1 = makeHidden<QListWidget>(this, "File1");
    FileListHidden = makeHidden<QListWidget>(this, "FileListHidden");
    for (QLabel* l : {Lblnasc, Label1, lblHP})
        l->setTextFormat(Qt::PlainText);
    // The hidden fields are how the rest of the form reads the current contact. Text1 holds its
    // codigo for editing and deleting, and Lblnasc its birth date, which decides whether the
    // biorhythm button is enabled. Removing one because it is not visible would break those
    // handlers.
    Data1->bind(Text1, QStringLiteral("codigo"));
    Data1->bind(txtsigno, QStringLiteral("signo"));
    Data1->bind(Lblnasc, QStringLiteral("nascimento"));
    Data1->bind(Label1, QStringLiteral("email"));
    Data1->bind(lblHP, QStringLiteral("hp"));
    Data1->bind(lblnick, QStringLiteral("nick"));
    Data1->bind(lblprofissao, QStringLiteral("profissao"));
    // QLineEdit sends textChanged only when the text differs, so stepping between two contacts of
    // the same sign does not draw the icon again.
    connect(txtsigno, &QLineEdit::textChanged, this, [this] { ShowContactSignIcon(); });
}

void formContatos::buildBottomBar()
{
    // The bar is 540 twips high, so its top lies that far above the bottom edge of the design.
    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, DesignHeight - 540, DesignWidth, 540));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", twipsRect(60, 30, 1050, 480));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));
    ZazedTBSeparator1 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator1", twipsRect(1110, 30, 90, 480));
    ZazedTBSeparator2 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator2", twipsRect(1680, 30, 90, 480));
    Separator3 = makeControl<ToolSeparator>(ctbBar2, "Separator3", twipsRect(3210, 30, 90, 480));

    struct Tool { ToolButton** member; const char* name; int left; const char* picture; const char* hint; };
    // Each row holds the address of a member pointer, and the loop stores the new button through
    // it. ctbpesquisa and ctbfechar share the left edge 1770 on purpose: they take the same place,
    // and whichever is in front is the one that can be clicked.
    const Tool tools[] = {
        {&ctbOrdenar, "ctbOrdenar", 1200, "ordenar.ico", "Ordenar"},
        {&ctbpesquisa, "ctbpesquisa", 1770, "pesquisa.ico", "Pesquisa"},
        {&ctbfechar, "ctbfechar", 1770, "fecharpesquisa.ico", "Fechar Pesquisa"},
        {&ctbimprime, "ctbimprime", 2250, "imprimir.ico", "Imprimir"},
        {&ctbAjuda, "ctbAjuda", 2730, "ajuda.ico", "Ajuda"},
        {&ctbBio, "ctbBio", 3300, "bioritmo.ico", "BioRitmo"},
        {&cmdFechar, "cmdFechar", 8169, "sair.ico", "Fechar"},
    };
    for (const Tool& t : tools) {
        *t.member = makeControl<ToolButton>(ctbBar2, t.name, twipsRect(t.left, 30, 480, 480));
        (*t.member)->setPicture(QIcon(Paths::inProgramFolder(QLatin1String(t.picture))));
        (*t.member)->setHint(QString::fromUtf8(t.hint));
    }
    // The search button lies in front of its close-search twin.
    ZOrder::asDesigned({ctbpesquisa, ctbfechar});
    // The biorhythm button and its separator start hidden; showBioButton() shows them on
    // activation when plug-in files were found.
    Separator3->hide();
    ctbBio->hide();

    Lblstatus = makeControl<QLabel>(ctbBar2, "Lblstatus", twipsRect(3830, 135, 2800, 270));
    Lblstatus->setTextFormat(Qt::PlainText);
    // The bar is given the label only after it has been created; the handlers of this form write
    // to and clear the same label.
    ctbBar2->setStatusLabel(Lblstatus);
    Picture4 = makeControl<QLabel>(ctbBar2, "Picture4", twipsRect(6668, 90, 360, 360));
    Picture4->setScaledContents(true);
    showPicture(Picture4, QStringLiteral("aniversario.ico"));
    Lblidade = makeControl<QLabel>(ctbBar2, "Lblidade", twipsRect(7033, 135, 600, 270));
    Lblidade->setAlignment(Qt::AlignCenter);
    pictAstros = makeControl<QLabel>(ctbBar2, "pictAstros", twipsRect(7638, 30, 480, 480));
    pictAstros->setAlignment(Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(Lblstatus), static_cast<QWidget*>(Picture4),
                       static_cast<QWidget*>(Lblidade), static_cast<QWidget*>(pictAstros)}) {
        w->setMouseTracking(true);
        // Labels have no signals for the pointer passing over them, so the form filters their
        // events; mouse tracking makes moves arrive without a pressed button.
        w->installEventFilter(this);
    }

    connect(ctbOrdenar, &ToolButton::clicked, this, [this] { ctbOrdenar_Click(); });
    connect(ctbpesquisa, &ToolButton::clicked, this, [this] { ctbpesquisa_Click(); });
    connect(ctbfechar, &ToolButton::clicked, this, [this] { ctbfechar_Click(); });
    connect(ctbimprime, &ToolButton::clicked, this, [this] { ctbimprime_Click(); });
    connect(ctbAjuda, &ToolButton::clicked, this, [this] { ctbAjuda_Click(); });
    connect(ctbBio, &ToolButton::clicked, this, [this] { ctbBio_Click(); });
    connect(cmdFechar, &ToolButton::clicked, this, [this] { cmdFechar_Click(); });
    connect(ZazedTBButton2, &ToolButton::clicked, this, [this] { ZazedTBButton2_Click(); });
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] { ZazedTBButton2_MouseEnter(); });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { ZazedTBButton2_MouseExit(); });
}

void formContatos::buildMenus()
{
    mnuOrdenar = new QMenu(QStringLiteral("ordenar"), this);
    mnuOrdenar->setObjectName(QStringLiteral("mnuOrdenar"));
    // Makes one checkable entry of the sort menu. The entries are not in an exclusive group, so
    // nothing unticks the others by itself; showSortMarks() sets all five.
    auto entry = [this](const char* name, const char* caption) {
        QAction* a = mnuOrdenar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        return a;
    };
    mnuNome = entry("mnuNome", "Nome");
    mnuNick = entry("mnuNick", "Nick");
    mnuData = entry("mnuData", "Data");
    mnuSepara = mnuOrdenar->addSeparator();
    mnuSepara->setObjectName(QStringLiteral("mnuSepara"));
    mnuAsc = entry("mnuAsc", "Ascendente");
    mnuDesc = entry("mnuDesc", "Descendente");
    // All five entries must exist by now, since showSortMarks() uses them without a check.
    showSortMarks();
    connect(mnuNome, &QAction::triggered, this, [this] { mnuNome_Click(); });
    connect(mnuNick, &QAction::triggered, this, [this] { mnuNick_Click(); });
    connect(mnuData, &QAction::triggered, this, [this] { mnuData_Click(); });
    connect(mnuAsc, &QAction::triggered, this, [this] { mnuAsc_Click(); });
    connect(mnuDesc, &QAction::triggered, this, [this] { mnuDesc_Click(); });

    // The plug-in menus: element 0 is a fixed entry without caption that
    // runs nothing; it stays out of sight.
    mnuAllPlugins = new QMenu(QStringLiteral("Go!"), this);
    mnuAllPlugins->setObjectName(QStringLiteral("mnuplugin"));
    mnuABio = new QMenu(QStringLiteral("Bio"), this);
    mnuABio->setObjectName(QStringLiteral("mnuBio"));
    // The hidden first action takes index 0 in each menu, so entries added later count from 1. The
    // click handlers rely on this and ignore index 0.
    for (QMenu* m : {mnuAllPlugins, mnuABio})
        m->addAction(QString())->setVisible(false);
    // The signal brings the action, and its place in the menu becomes the index. An action that is
    // not directly in this menu gives -1, which the handler ignores.
    connect(mnuAllPlugins, &QMenu::triggered, this,
            [this](QAction* a) { mnuPlugin_Click(int(mnuAllPlugins->actions().indexOf(a))); });
    connect(mnuABio, &QMenu::triggered, this, [this](QAction* a) { mnuBio_Click(int(mnuABio->actions().indexOf(a))); });
}

void formContatos::showPicture(QLabel* label, const QString& file) const
{
    // A missing or unreadable file gives a null pixmap, and the label then keeps what it showed
    // before.
    const QPixmap picture(Paths::inProgramFolder(file));
    if (!picture.isNull())
        label->setPixmap(picture);
}

// Opens the book, fits the window to its size, loads the plug-in menus and runs the list for the
// first time. A failure does not stop the loading: the window still opens, with an empty list and
// one message at the end.
void formContatos::Form_Load()
{
    BusyPointer busy;
    m_connection = Database::openBook(QStringLiteral("cadastro.mdb"));
    // The first failure is the one reported. The refresh further down runs even when the
    // connection did not open, but its error is taken only if this text is empty.
    QString failure = m_connection.isOpen() ? QString() : m_connection.lastError();
    Data1->setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
    Data1->setRecordSource(ContactSources::table());

    Resize1->setEnabled(true);
    // The design sizes have to be recorded before the first scaling, as they are the measure for
    // it. The arrangement comes last because its rules work on the scaled rectangles.
    Resize1->recordDesign();
    Resize1->applyNow();
    ArrangeContactsLayout();

    // The plug-in files as the hidden lists show them; a failing album
    // listing does not stop the biorhythm one.
    FileListHidden->addItems(modPlugin::pluginFiles(QStringLiteral("CrPAlb")));
    // showBioButton() later counts the entries of this list to decide whether the biorhythm button
    // appears.
    File1->addItems(modPlugin::pluginFiles(QStringLiteral("CrPBio")));
    modPlugin::LoadPluginAlb(*this);
    modPlugin::LoadPluginBio(*this);

    // Run the list now rather than at the first show, so a book that cannot
    // be read says so once, before the window appears.
    if (!Data1->refresh() && failure.isEmpty())
        failure = Data1->lastError();
    // Comes after the refresh, so the hidden source fields already hold the first contact.
    // shownNumber() joins area code and number, for example "12-345".
    setShownPhone(ContactRecord::shownNumber(txtdddres->text(), txttelres->text()));
    if (!failure.isEmpty()) {
        // From here on a text in m_loadError tells replaceSource() that the user has been
        // informed, so further failures stay silent until a refresh succeeds.
        m_loadError = failure;
        Dialogs::msgBox(this, kReadFailure + QStringLiteral("\r\n") + failure, Msg::Critical);
    }
}

// Runs at each activation, not just the first. The birthday filter is applied when the shared flag
// is set, while the shown phone and the biorhythm button are settled every time.
void formContatos::Form_Activate()
{
    if (modShared::HasBirthdaysToday) {
        // The reminders window's own key when it is loaded; it is never
        // loaded just to read it.
        QString key;
        if (Form* reminders = Links::formIfLoaded(QStringLiteral("frmLembrete")))
            if (auto* text2 = Links::member<QLineEdit>(*reminders, QStringLiteral("Text2")))
                key = text2->text();
        // An empty key also covers a reminders window that is not loaded or has no such field. It
        // must not reach the query, since the pattern would become "%%" and match every contact
        // with a birth date text.
        if (key.isEmpty())
            key = modShared::todayKey(Clock::today());
        // The close-search button comes to the front only if the filter took effect, so the user
        // can get back from the birthdays to the whole list.
        const ContactSources::Source birthdays = ContactSources::birthdays(key);
        if (replaceSource(birthdays.sql, birthdays.params, kReadFailure))
            ZOrder::bringToFront(ctbfechar);
    }
    // Cleared whether or not the filter worked; otherwise each return to the window would replace
    // the user's search or sort with the birthdays again.
    modShared::HasBirthdaysToday = false;
    modShared::AboutOpenedFromBook = false;
    ChooseShownPhone();
    showBioButton();
}

void formContatos::showBioButton()
{
    // Decided here only, not when the current contact changes.
    const bool found = File1->count() > 0;
    Separator3->setVisible(found);
    ctbBio->setVisible(found);
    // A biorhythm needs a birth date, so the button is greyed out when the contact current at
    // activation has none.
    if (found)
        ctbBio->setEnabled(!Lblnasc->text().isEmpty());
}

void formContatos::Form_Unload(bool& cancel)
{
    // This handler leaves cancel untouched, so it never holds back the closing of the window.
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    if (m_connection.isOpen())
        m_connection.close();
    // A default-constructed object takes the place of the closed connection, so the form no longer
    // holds on to the old one.
    m_connection = Database();
}

void formContatos::focusInEvent(QFocusEvent* e)
{
    Form::focusInEvent(e);
    Lblstatus->clear();
}

void formContatos::mouseMoveEvent(QMouseEvent* e)
{
    Form::mouseMoveEvent(e);
    // Moves without a pressed button arrive only because the constructor turned mouse tracking on.
    Lblstatus->clear();
}

// Puts a new statement behind the list and returns whether it could be read. On failure the former
// statement, its parameters and, where possible, the current row come back, and the given text is
// shown with the reason. The searches, the sort and the birthday filter all rely on this, so they
// need no recovery of their own for the list.
bool formContatos::replaceSource(const QString& sql, const QVariantList& params, const QString& failure)
{
    // A book that could not be read has said so at load; its list stays
    // empty until it can be read again.
    if (!m_loadError.isEmpty()) {
        // There is no earlier list worth returning to in this state, so the new source stays in
        // place even if it fails. The first refresh that works clears the error and brings back
        // the normal handling below.
        Data1->setRecordSource(sql, params);
        m_params = params;
        if (Data1->refresh())
            m_loadError.clear();
        return m_loadError.isEmpty();
    }
    const QString oldSql = Data1->recordSource();
    // The parameters are remembered by the form itself, because the old statement cannot be run
    // again without the values bound to it.
    const QVariantList oldParams = m_params;
    Recordset& rs = Data1->recordset();
    // The bookmark has to be taken before the source changes. With an empty list there is no row
    // to mark, and the invalid value later skips the jump back.
    const QVariant mark = rs.hasCurrentRecord() ? rs.bookmark() : QVariant();
    Data1->setRecordSource(sql, params);
    if (Data1->refresh()) {
        // Stored only after success, so m_params goes on matching the list that is shown.
        m_params = params;
        return true;
    }
    // The reason is read before the old source is put back, since running that one could replace
    // the error text.
    const QString why = Data1->lastError();
    // Back to the list as it was; a set that was never closed needs no new run.
    Data1->setRecordSource(oldSql, oldParams);
    if (!Data1->currentRecordset().isOpen() && Data1->refresh() && mark.isValid())
        Data1->recordset().setBookmark(mark);
    // The list has been restored before the message opens, so the user sees the former contacts
    // behind it.
    Dialogs::msgBox(this, failure + QStringLiteral("\r\n") + why, Msg::Critical);
    return false;
}

// Carries out a top bar button by its array index, which differs from its place on the bar: 0, 2,
// 3, 1 and 5 from the left. Index 4 does not exist and would fall to the default.
void formContatos::Button1_Click(int index)
{
    switch (index) {
    case 0: { // Novo
        // A row still pending in the data-entry form is settled first.
        auto& entry = Forms::get<formDados>();
        // The order counts: if the pending row cannot be settled, startNew() is not called and the
        // form is not brought up, so the unfinished entry stays as it is.
        if (entry.settlePending() && entry.startNew())
            entry.showModeless(this);
        break;
    }
    case 2: { // Editar
        // Without a current contact there is nothing to open.
        if (Text1->text().trimmed().isEmpty())
            break;
        // loaded() gives null when the data-entry form is not loaded; the condition is then false
        // and the edit goes on. A loaded form that cannot settle its row stops the edit.
        if (auto* open = Forms::loaded<formDados>(); open && !open->settlePending())
            break;
        auto& entry = Forms::get<formDados>();
        if (entry.startEdit(Text1->text()))
            entry.showModeless(this);
        break;
    }
    case 3:
        deleteCurrent();
        break;
    case 1:
        insertPhoto();
        break;
    case 5: // Álbum
        // popup() returns at once instead of waiting for a choice, so the label is cleared
        // beforehand and the chosen entry arrives later through the menu's triggered signal.
        Lblstatus->clear();
        // An open album chooser closes first (and its album windows with it).
        Ipc::postCloseToCaption(QStringLiteral("Album"));
        mnuAllPlugins->popup(button1(5)->popupPoint());
        break;
    default:
        break;
    }
}

// Deletes the current contact after a question, tells a loaded data-entry form about it and moves
// to a neighbouring row. Without a current row it does nothing, and a failed delete leaves both
// the form and the position alone.
void formContatos::deleteCurrent()
{
    Recordset& rs = Data1->recordset();
    if (!rs.hasCurrentRecord())
        return;
    const int answer = Dialogs::msgBox(this, QStringLiteral("Você quer realmente Excluir este Registro?"),
                                       Msg::OKCancel | Msg::Question, QStringLiteral("Excluir Registro"));
    // Any answer other than OK, including closing the box, keeps the contact.
    if (answer != Msg::OK)
        return;
    // Position and key are read before the delete, as the row they describe is gone afterwards.
    // With rows 0 to 4, deleting row 2 goes to position 2 again, which is the old row 3; deleting
    // row 4 falls back to 3. Deleting a sole row at 0 leaves nowhere to go.
    const int at = rs.absolutePosition();
    const qlonglong codigo = Text1->text().trimmed().toLongLong();
    if (!rs.deleteRecord()) {
        Dialogs::msgBox(this, QStringLiteral("O contato não foi excluído.\r\n") + rs.lastError(), Msg::Critical);
        return;
    }
    // Its data-entry form, open on it, would later call this delete another program's.
    if (auto* entry = Forms::loaded<formDados>())
        entry->contactDeleted(codigo);
    // The next row has taken the deleted one's place; past the end, the row before it.
    if (!rs.setAbsolutePosition(at) && at > 0)
        rs.setAbsolutePosition(at - 1);
}

void formContatos::ctbOrdenar_Click()
{
    // popup() does not wait for the choice; the entry picked reaches sortBy() through its own
    // triggered signal.
    mnuOrdenar->popup(ctbOrdenar->popupPoint());
    Lblstatus->clear();
}

void formContatos::ctbpesquisa_Click()
{
    // The close-search button comes forward as soon as the dialog is opened, before any search has
    // run, so the full list can be called back from then on.
    ZOrder::bringToFront(ctbfechar);
    Lblstatus->clear();
    formPesquisaContatos& dialog = Forms::get<formPesquisaContatos>();
    // One dialog serves both searching and printing. The frame in front and the caption decide
    // which it is, so both must be set each time before it is shown.
    ZOrder::bringToFront(dialog.Frame1);
    dialog.setCaption(QStringLiteral("Pesquisar Contatos"));
    dialog.showModeless(this);
}

void formContatos::ctbimprime_Click()
{
    Lblstatus->clear();
    formPesquisaContatos& dialog = Forms::get<formPesquisaContatos>();
    // Frame2 is the printing side of the dialog; it may have been left on the search side by the
    // last use.
    ZOrder::bringToFront(dialog.Frame2);
    dialog.setCaption(QStringLiteral("Imprimir..."));
    dialog.showModeless(this);
    Lblstatus->clear();
}

// False means that the list is as it was before or, after a failed load, still cannot be read. The
// user has been told by then, so a caller need not show a message.
bool formContatos::showContacts(const ContactSources::Source& source)
{
    return replaceSource(source.sql, source.params, kReadFailure);
}

void formContatos::ctbfechar_Click()
{
    // The search button returns to the front even if the full list cannot be read. The list comes
    // back in the table's own order, without the order of the sort marks.
    ZOrder::bringToFront(ctbpesquisa);
    replaceSource(ContactSources::all(), {}, kReadFailure);
    Lblstatus->clear();
}

void formContatos::ctbAjuda_Click()
{
    Help::pressF1(this);
    Lblstatus->clear();
}

void formContatos::ctbBio_Click()
{
    Lblstatus->clear();
    mnuABio->popup(ctbBio->popupPoint());
}

void formContatos::cmdFechar_Click()
{
    unload();
}

void formContatos::ZazedTBButton2_MouseEnter()
{
    // The address is read from the settings at each entry, so the label shows the same value that
    // a click would use.
    Lblstatus->setText(InstallationSettings::instance().makerAddress());
    setCursor(m_hand);
}

void formContatos::ZazedTBButton2_MouseExit()
{
    // Undoes both effects of entering: the text in the status label and the hand pointer set on
    // the whole form.
    Lblstatus->clear();
    unsetCursor();
}

void formContatos::ZazedTBButton2_Click()
{
    // The pointer is reset on the click as well, so the hand does not stay if another window comes
    // up before the exit is reported.
    unsetCursor();
    // Only a web address is opened: the setting must not start a program.
    Shell::openWebAddress(InstallationSettings::instance().makerAddress());
}

void formContatos::Image2_Click()
{
    // The launcher owns the credits; it is found by name so the book does
    // not depend on it.
    // The bar may be closed already (the book stays open): then there is no credits panel.
    if (Form* launcher = Links::formIfLoaded(QStringLiteral("FormSol")))
        Links::call(launcher, "startCreditsFromBook");
}

void formContatos::mnuPlugin_Click(int index)
{
    const QList<QAction*> entries = mnuAllPlugins->actions();
    // Index 0 is the hidden entry and -1 an action from elsewhere, and neither may run. The text
    // passed on is the one stored in the action's data when the entry was added.
    if (index > 0 && index < entries.size())
        modPlugin::RunPlugin(entries[index]->data().toString(), *this);
}

void formContatos::mnuBio_Click(int index)
{
    // Follows the same rule as mnuPlugin_Click(): real entries begin at index 1.
    const QList<QAction*> entries = mnuABio->actions();
    if (index > 0 && index < entries.size())
        modPlugin::RunPlugin(entries[index]->data().toString(), *this);
}

// ---- Sorting ----------------------------------------------------------------------

void formContatos::showSortMarks()
{
    // Clicking a checkable action flips its mark, so choosing the field already in use would
    // untick it. Setting all five from m_sort puts that right; setChecked() does not send
    // triggered, so no new sort starts.
    mnuData->setChecked(m_sort.field == SortField::Data);
    mnuNome->setChecked(m_sort.field == SortField::Nome);
    mnuNick->setChecked(m_sort.field == SortField::Nick);
    mnuAsc->setChecked(!m_sort.descending);
    mnuDesc->setChecked(m_sort.descending);
}

// Moves the mark, shows it and runs the list in the new order. If the statement fails and the
// former list is back, the marks go back too, so the menu matches the list. While a load error is
// pending, replaceSource() keeps the new source, and the new marks therefore stay as well.
void formContatos::sortBy(SortEntry entry)
{
    // A copy of the whole state is kept, because an entry may change either the field or the
    // direction.
    const ContactSources::SortMarks before = m_sort;
    m_sort = ContactSources::choose(m_sort, entry);
    showSortMarks();
    // A sort replaces any filter; the close-search button stays where it is.
    if (!replaceSource(ContactSources::sorted(m_sort), {}, QStringLiteral("Não foi possível ordenar os contatos."))
        && m_loadError.isEmpty()) {
        m_sort = before;
        showSortMarks();
    }
}

// Each menu entry passes on its own mark; sortBy() works out the full order from it and the marks
// already set.
void formContatos::mnuNome_Click() { sortBy(SortEntry::Nome); }
void formContatos::mnuNick_Click() { sortBy(SortEntry::Nick); }
void formContatos::mnuData_Click() { sortBy(SortEntry::Data); }
void formContatos::mnuAsc_Click() { sortBy(SortEntry::Asc); }
void formContatos::mnuDesc_Click() { sortBy(SortEntry::Desc); }
