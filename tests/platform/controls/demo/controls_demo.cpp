// A book-like window built from the controls: record buttons on top, a
// split body with a list, the month calendar and masked fields, and a tool
// bar with a status label at the bottom. With a file name it saves a
// picture of itself there and ends; without one it stays open.
#include "platform/controls/ControlArray.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FieldKeys.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/forms/Application.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

// The constructor lays out the whole design at 580 x 434 in fixed coordinates and switches the
// resizer on last; hover() and main() then work on the finished window. Widgets are plain pointers
// owned through their Qt parents, so the members below only refer to them.
class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("Agenda Corvane"));
        resize(580, 434);

        auto* ctbBar = new ToolBar(this);
        ctbBar->setGeometry(0, 0, 580, 30);
        const QStringList captions = {QStringLiteral("Agendar"), QStringLiteral("Salvar"), QStringLiteral("Editar"),
                                      QStringLiteral("Excluir"), QStringLiteral("Cancelar")};
        // Each button takes 70 pixels and a gap of 2, so button i starts at 2 + 72 * i: the last
        // one, index 4, runs from 290 to 360. The same i is its key in button1, which the lines
        // below use.
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = new ToolButton(ctbBar);
            b->setCaption(captions[i]);
            b->setGeometry(2 + i * 72, 2, 70, 26);
            button1.add(i, b);
        }
        button1(1)->setEnabled(false);
        button1(4)->setEnabled(false);
        // The label is made further down. The lambda reads the member when a click comes, not now,
        // so this order holds as long as nothing clicks a button before the constructor has set
        // Lblstatus.
        button1.on(&ToolButton::clicked, [this](int i) { Lblstatus->setText(QStringLiteral("botão %1").arg(i)); });

        auto* mcsplitbar1 = new SplitBar(this);
        mcsplitbar1->setGeometry(0, 30, 580, 374);
        // Made without a parent, since it becomes a pane of mcsplitbar1 at the end. Its children
        // are placed in its own coordinates, for a width of 220 and the full height of the bar.
        auto* PictGrid = new QWidget;
        PictGrid->resize(220, 374);
        auto* DBGrid1 = new QTableWidget(6, 3, PictGrid);
        DBGrid1->setHorizontalHeaderLabels({QStringLiteral("data"), QStringLiteral("hora"), QStringLiteral("compromisso")});
        DBGrid1->verticalHeader()->hide();
        // The literals are UTF-8 bytes because of the accents, hence fromUtf8 below. Three of the
        // six grid rows are filled; the others have no item, so item() gives null there.
        const char* rows[][3] = {{"17/03/2004", "08:30", "Dentista"}, {"17/03/2004", "14:00", "Reunião"},
                                 {"16/03/2004", "19:00", "Aniversário da Ana"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                DBGrid1->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
        DBGrid1->setGeometry(4, 40, 212, 330);
        auto* Panel1 = new Panel3D(PictGrid);
        Panel1->setGeometry(4, 4, 212, 32);
        // Both radio buttons have Panel1 as parent, which is what makes them exclude each other.
        auto* Option1 = new QRadioButton(QStringLiteral("Histórico"), Panel1);
        Option1->setGeometry(8, 6, 90, 20);
        Option1->setChecked(true);
        auto* Option2 = new QRadioButton(QStringLiteral("Hoje"), Panel1);
        Option2->setGeometry(110, 6, 80, 20);

        auto* mcsplitbar2 = new SplitBar;
        auto* Picture1 = new QWidget;
        auto* DCalCtl1 = new MonthCalendar(Picture1);
        DCalCtl1->setGeometry(4, 4, 300, 170);
        DCalCtl1->setDDate(QDate(2004, 3, 17));
        // This panel has the very rectangle of the calendar and is created after it, so Qt would
        // stack it on top and hide the calendar. The ZOrder call puts that right and must come
        // after both exist.
        auto* Picture2 = new Panel3D(Picture1);
        Picture2->setGeometry(4, 4, 300, 170);
        ZOrder::asDesigned({DCalCtl1, Picture2});   // the calendar lies in front

        auto* Picture3 = new QWidget;
        auto* Label1 = new QLabel(QStringLiteral("Data:"), Picture3);
        Label1->setGeometry(6, 8, 40, 20);
        auto* mskData = new MaskedField(Picture3);
        mskData->setEditMask(QStringLiteral("99/99/9999"));
        mskData->setGeometry(50, 6, 90, 22);
        // An unfinished date, the day and one digit of the month, shows the mask partly filled.
        mskData->setText(QStringLiteral("05/0"));
        auto* Label2 = new QLabel(QStringLiteral("Horário:"), Picture3);
        Label2->setGeometry(150, 8, 50, 20);
        auto* mskhorario = new MaskedField(Picture3);
        mskhorario->setEditMask(QStringLiteral("99:99"));
        mskhorario->setDisplayFormat(QStringLiteral("hh:mm"));
        mskhorario->setGeometry(204, 6, 60, 22);
        mskhorario->setText(QStringLiteral("14:30"));
        // The date gets both key rules, and their order does not matter. The time field has its
        // mask and display format but no key rule.
        FieldKeys::enterMovesNext(mskData);
        FieldKeys::digitsOnly(mskData);
        auto* Line = new Line3D(Picture3);
        Line->setGeometry(6, 34, 330, 4);
        auto* Text2 = new QTextEdit(Picture3);
        Text2->setPlainText(QStringLiteral("Levar os exames."));
        Text2->setGeometry(6, 42, 250, 120);
        auto* btok = new Button3D(QStringLiteral("&Ok"), Picture3);
        btok->setGeometry(264, 42, 72, 26);

        // The inner bar gets its panes before it becomes a pane itself. 48 per cent of the height
        // of 374 is a little under 180, enough for the calendar, which ends at 174; 38 per cent of
        // the width of 580 is about 220, the width PictGrid was laid out for.
        mcsplitbar2->setOrientation(SplitBar::Stacked);
        mcsplitbar2->setSplitterWidth(4);
        mcsplitbar2->setSplitPercent(48);
        mcsplitbar2->setPanes(Picture1, Picture3);
        mcsplitbar1->setSplitterWidth(4);
        mcsplitbar1->setSplitPercent(38);
        mcsplitbar1->setPanes(PictGrid, mcsplitbar2);

        auto* ctbBar2 = new ToolBar(this);
        ctbBar2->setGeometry(0, 404, 580, 30);
        // Pictures and hints run in parallel and are read with the same index, so a new tool needs
        // an entry in both and a higher bound in the loop below.
        const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_DialogSaveButton,
                                                   QStyle::SP_FileDialogContentsView, QStyle::SP_DialogHelpButton};
        const QStringList hints = {QStringLiteral("Alarme"), QStringLiteral("Enviar"), QStringLiteral("Pesquisa"),
                                   QStringLiteral("Ajuda")};
        // The running left edge of the lower bar: the caption button starts at 2, the separator at
        // 72, the picture buttons at 80, 108, 136 and 164. The loop leaves it at 192, so the
        // status label starts at 202.
        int left = 2;
        auto* maker = new ToolButton(ctbBar2);
        maker->setCaption(QStringLiteral("Halvorn"));
        maker->setGeometry(left, 2, 70, 26);
        left += 70;
        auto* sep = new ToolSeparator(ctbBar2);
        sep->setGeometry(left, 2, 8, 26);
        left += 8;
        for (int i = 0; i < 4; ++i) {
            auto* b = new ToolButton(ctbBar2);
            b->setPicture(style()->standardIcon(pictures[i]));
            b->setHint(hints[i]);
            b->setGeometry(left, 2, 28, 26);
            left += 28;
            tools.append(b);
        }
        Lblstatus = new QLabel(ctbBar2);
        Lblstatus->setAlignment(Qt::AlignCenter);
        Lblstatus->setGeometry(left + 10, 4, 200, 22);
        ctbBar2->setStatusLabel(Lblstatus);

        // Switched on after all the geometry is set, so that this layout is the design later sizes
        // are measured against. At a width of 680 the factor is 680 / 580, and the tool bar of 580
        // grows to 680.
        resizer = new FormResizer(this);
        resizer->setEnabled(true);
    }

    // Shows the hint as if the pointer rested on the search button.
    void hover()
    {
        // No real pointer is needed: the event goes straight to the button, and sendEvent returns
        // after it has been handled. Index 2 is the button with the hint "Pesquisa", so reordering
        // the tools changes which hint shows.
        QEnterEvent e(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(tools[2], &e);
    }

    // Keyed by the loop index, which is also the number the click handler puts into the status
    // text.
    ControlArray<ToolButton> button1;
    QList<ToolButton*> tools;
    QLabel* Lblstatus = nullptr;
    FormResizer* resizer = nullptr;
};

} // namespace

// Returns 0 when the picture was saved and 1 when it was not; without a file name the result is
// that of the event loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Corvane"));
    DemoWindow w;
    // Shown before it is resized, because a hidden window gets its resize event only when it is
    // shown, and the scaling hangs on that event.
    w.show();
    w.resize(680, 500);   // the resizer scales the design
    w.hover();
    if (argc < 2)
        return app.exec();
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Starts as a failure, so a loop that ends before the picture is written does not report
    // success.
    int rc = 1;
    // The delay lets the event loop deal with the resize and the hint before the grab. The lambda
    // holds rc, w and out by reference, which is sound because all three live in main() until
    // exec() has returned.
    QTimer::singleShot(300, &app, [&] {
        rc = w.grab().save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
