#include "plugins/phones/formUteis.h"

#include "platform/controls/ButtonKeys.h"
#include "platform/controls/FieldInput.h"
#include "platform/controls/FieldKeys.h"
#include "platform/controls/FormResizer.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/services/Telephony.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QScreen>

namespace {

QLineEdit* greenBox(QWidget* parent, const char* name, const QRect& r)
{
    auto* t = makeControl<QLineEdit>(parent, name, r);
    t->setAlignment(Qt::AlignCenter);
    QPalette pal = t->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, QColor(0, 255, 0));
    t->setPalette(pal);
    return t;
}

} // namespace

formUteis::formUteis()
{
    setObjectName(QStringLiteral("formUteis"));
    setMainWindow(true);
    setCaption(QString());
    // No title bar and no task bar entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    setWindowIcon(QIcon(Paths::inProgramFolder(QStringLiteral("telefone.ico"))));

    txtnome = greenBox(this, "txtnome", twipsRect(60, 60, 2370, 345));
    FieldInput::limitLength(txtnome, 30);
    txttel = greenBox(this, "txttel", twipsRect(60, 465, 2370, 345));
    FieldKeys::digitsOnly(txttel, QStringLiteral(","));
    FieldInput::phoneNumber(txttel, 15);
    FieldInput::beepOnRefusal(txtnome);

    cmdDial = makeControl<QPushButton>(this, "cmdDial", twipsRect(60, 870, 2370, 420));
    cmdDial->setText(QStringLiteral("&Discar"));
    cmdDial->setIcon(QIcon(Paths::inProgramFolder(QStringLiteral("discar.ico"))));
    QFont italic = cmdDial->font();
    italic.setItalic(true);
    cmdDial->setFont(italic);
    QPalette pal = cmdDial->palette();
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(0x80, 0, 0));
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0x80, 0, 0));
    cmdDial->setPalette(pal);

    DBList1 = makeControl<DataList>(this, "DBList1", twipsRect(60, 1350, 2370, 2340));

    static const char* const captions[] = {"&Novo", "&Editar", "&Salvar", "E&xcluir", "&Cancelar", "Sai&r"};
    for (int i = 0; i < 6; ++i) {
        auto* b = makeControl<QPushButton>(this, "button1", twipsRect(60 + (i % 2) * 1200, 3780 + (i / 2) * 450, 1170, 405));
        b->setText(QString::fromUtf8(captions[i]));
        button1.add(i, b);
        ButtonKeys::pressAtOnce(b);
    }
    button1.on(&QPushButton::clicked, [this](int i) { Button1_Click(i); });
    // Escape leaves an edit as "Cancelar" does.
    setCancelButton(button1(4));

    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->bind(txtnome, QStringLiteral("nome"));
    Data1->bind(txttel, QStringLiteral("telefone"));
    DBList1->setRowSource(Data1, QStringLiteral("nome"));

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    connect(txttel, &QLineEdit::textChanged, this, [this] { UpdateDialButton(); });
    connect(cmdDial, &QPushButton::clicked, this, [this] { cmdDial_Click(); });
    // The row picked, by mouse or by the arrow keys, is the record the boxes
    // and the buttons act on, even when another row has the same name.
    connect(DBList1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    DBList1_Click(current.row());
            });
    setEditing(false);
}

formUteis::~formUteis() = default;

void formUteis::Form_Load()
{
    UpdateDialButton();
    // A book that cannot be had is not shown as an empty one (the numbers
    // would seem deleted): the plug-in answers why and writes nothing.
    m_connection = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!m_connection.isOpen()) {
        m_loadError = m_connection.lastError();
    } else {
        Data1->setDatabase(m_connection);
        Data1->setRecordSource(QStringLiteral("uteis"));
        if (!Data1->refresh())
            m_loadError = Data1->lastError();
        showCurrentInList();
    }
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    // The window is as wide as a name of the box's 30 characters needs in the
    // face it is shown with, each taken as wide as the widest letter, so no
    // name is cut; the resizer widens every control along with it.
    const QFontMetrics fm = txtnome->fontMetrics();
    const int frame = txtnome->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    const int letter = qMax(fm.horizontalAdvance(QLatin1Char('W')), fm.horizontalAdvance(QLatin1Char('M')));
    const int nameRoom = letter * FieldInput::lengthLimit(txtnome) + frame + 1;
    if (nameRoom > txtnome->width())
        setFixedWidth((width() * nameRoom + txtnome->width() - 1) / txtnome->width());
    Resize1->applyNow();
}

void formUteis::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    // A record being typed is kept, as leaving any record keeps what was
    // typed; an empty one is no record.
    if (m_editing && txtnome->text().trimmed().isEmpty() && txttel->text().trimmed().isEmpty())
        Data1->recordset().cancelUpdate();
    Data1->close();
    m_connection.close();
    m_connection = Database();
}

void formUteis::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (!m_centred) {
        m_centred = true;
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
}

void formUteis::UpdateDialButton()
{
    cmdDial->setEnabled(!txttel->text().trimmed().isEmpty());
}

bool formUteis::FindByName(const QString& name)
{
    // Compared as it is written, a value and never part of the criterion.
    Recordset& rs = Data1->recordset();
    return rs.findFirst(QStringLiteral("nome = ? collate binary"), {name}) && !rs.noMatch();
}

void formUteis::DBList1_Click(int row)
{
    if (m_editing)
        return;   // the record being typed stays until Salvar or Cancelar
    Data1->moveToRow(row);
    showCurrentInList();
}

void formUteis::showCurrentInList()
{
    // The highlight follows the record the boxes show (after a save, a delete, a failed move).
    const int row = Data1->recordset().absolutePosition();
    QAbstractItemModel* model = DBList1->model();
    if (!model)
        return;
    const QSignalBlocker quiet(DBList1->selectionModel());
    if (row >= 0 && row < model->rowCount())
        DBList1->setCurrentIndex(model->index(row, 0));
    else
        DBList1->selectionModel()->clear();
    DBList1->viewport()->update();
}

void formUteis::setEditing(bool editing)
{
    m_editing = editing;
    button1(0)->setEnabled(!editing);
    button1(1)->setEnabled(!editing);
    button1(2)->setEnabled(editing);
    button1(3)->setEnabled(!editing);
    button1(4)->setEnabled(editing);
    button1(5)->setEnabled(true);
    DBList1->setEnabled(!editing);
    // Browsing shows the record: the boxes take no typing, so a move to
    // another row has nothing to store.
    FieldKeys::browsing(txtnome, !editing);
    FieldKeys::browsing(txttel, !editing);
}

void formUteis::startTyping()
{
    setEditing(true);
    txtnome->setFocus(Qt::OtherFocusReason);
    txtnome->selectAll();
}

void formUteis::reread()
{
    Data1->refresh();
    showCurrentInList();
}

void formUteis::refused(const QString& what, const QString& reason)
{
    Dialogs::msgBox(this, what + QStringLiteral("\r\n") + reason, Msg::Exclamation);
}

void formUteis::Button1_Click(int index)
{
    Recordset& rs = Data1->recordset();
    switch (index) {
    case 0: // Novo
        if (!rs.addNew()) {
            refused(QStringLiteral("Não foi possível começar um novo registro."), rs.lastError());
            return;
        }
        startTyping();
        break;
    case 1: // Editar
        if (!rs.edit()) {
            refused(QStringLiteral("Não há registro para editar."), rs.lastError());
            return;
        }
        startTyping();
        break;
    case 2: // Salvar
        // A row with neither name nor number would be an empty line in the list.
        if (txtnome->text().trimmed().isEmpty() && txttel->text().trimmed().isEmpty()) {
            Dialogs::msgBox(this, QStringLiteral("Digite o nome e o número do telefone antes de salvar."), Msg::Exclamation);
            txtnome->setFocus();
            return;
        }
        if (!rs.update()) {
            // What was typed stays on screen to be mended or cancelled.
            refused(QStringLiteral("O registro não foi salvo."), rs.lastError());
            return;
        }
        setEditing(false);
        reread();
        break;
    case 3: { // Excluir
        if (!rs.hasCurrentRecord()) {
            Dialogs::msgBox(this, QStringLiteral("Não há registro para excluir."), Msg::Exclamation);
            break;
        }
        const int answer = Dialogs::msgBox(this, QStringLiteral("Você quer realmente Excluir este Registro?"), Msg::OKCancel,
                                           QStringLiteral("Excluir Registro"));
        if (answer == Msg::OK && !rs.deleteRecord())
            refused(QStringLiteral("O registro não foi excluído."), rs.lastError());
        reread();
        break;
    }
    case 4: // Cancelar
        rs.cancelUpdate();
        Data1->updateControls();
        setEditing(false);
        showCurrentInList();
        break;
    case 5: // Sair
        unload();
        break;
    default:
        break;
    }
}

QString formUteis::dialErrorText(int result)
{
    switch (result) {
    case Telephony::InvalidAddress:
        return QStringLiteral("The phone number is not valid.");
    case Telephony::QueueFull:
        return QStringLiteral("The queue of pending telephony dialing requests is full.");
    case Telephony::NoDialer:
        return QStringLiteral("No telephony dialing application is running and none could be started.");
    default:
        return QStringLiteral("Unknown error.");
    }
}

void formUteis::cmdDial_Click()
{
    const int result = Telephony::requestMakeCall(txttel->text().trimmed(), caption(), QStringLiteral("Corvane"), QString());
    if (result != Telephony::Ok)
        Dialogs::msgBox(this, QStringLiteral("Error dialing number : ") + dialErrorText(result), Msg::OKOnly,
                        QStringLiteral("CrPTel"));
}
