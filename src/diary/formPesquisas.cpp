/*
 * Lets the user filter the diary's records by a text and leaves the filtered list in the diary
 * window. OK runs BuildSearchQuery, which puts a new query on the diary's Data1, and then
 * CheckSearchResult, which reads the result from that same control; the order matters. A hit
 * closes the window with the filter in place, while a miss keeps it open for another try. Sair
 * puts the full list back before closing. The diary is looked up anew in each step, and without it
 * a search does nothing.
 */
#include "diary/formPesquisas.h"

#include "diary/DiarySearch.h"
#include "diary/formDiario.h"
#include "platform/forms/FocusChain.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Vezevu {

// Builds the window and sets the starting choice: a substring, searched in the text of the
// entries.
formPesquisas::formPesquisas()
{
    setObjectName(QStringLiteral("formPesquisas"));
    setCaption(QStringLiteral("Pesquisar"));
    resize(Fmt::twips(5340), Fmt::twips(2760));
    Frame3 = makeControl<QGroupBox>(this, "Frame3", twipsRect(120, 60, 5100, 1980));
    // Qt makes radio buttons exclusive among those with the same parent. The separate frames thus
    // keep two independent choices: how to match in Frame2, and where to search in Frame1.
    Frame2 = makeControl<QGroupBox>(Frame3, "Frame2", twipsRect(120, 120, 2790, 1020));
    Option3 = makeControl<QRadioButton>(Frame2, "Option3", twipsRect(90, 150, 2640, 300));
    Option3->setText(QStringLiteral("Seqüência de caracteres"));
    Option2 = makeControl<QRadioButton>(Frame2, "Option2", twipsRect(90, 570, 2640, 300));
    Option2->setText(QStringLiteral("Palavra exata"));
    Frame1 = makeControl<QGroupBox>(Frame3, "Frame1", twipsRect(3030, 120, 1950, 1020));
    Frame1->setTitle(QStringLiteral("Procurar em:"));
    static const char* const fields[] = {"Texto", "Título"};
    // The index is the meaning: 0 is the text and 1 the title, here, in Option1_Click and in
    // BuildSearchQuery.
    for (int i = 0; i < 2; ++i) {
        auto* o = makeControl<QRadioButton>(Frame1, "Option1", twipsRect(120, 300 + i * 360, 1700, 300));
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o->setText(QString::fromUtf8(fields[i]));
        Option1.add(i, o);
    }
    Option1.on(&QRadioButton::clicked, [this](int i) { Option1_Click(i); });
    lbldiario = makeControl<QLabel>(Frame3, "lbldiario", twipsRect(120, 1260, 4690, 255));
    lbldiario->setText(QStringLiteral("Texto Contém:"));
    Text2 = makeControl<QLineEdit>(Frame3, "Text2", twipsRect(120, 1530, 4860, 315));
    static const char* const captions[] = {"OK", "Sair"};
    for (int i = 0; i < 2; ++i) {
        auto* b = makeControl<QPushButton>(this, "ctbok", twipsRect(2700 + i * 1290, 2160, 1230, 375));
        b->setObjectName(QStringLiteral("ctbok_%1").arg(i));
        b->setText(QString::fromLatin1(captions[i]));
        ctbok.add(i, b);
    }
    // Enter in the text box starts the search.
    ctbok(0)->setDefault(true);
    ctbok.on(&QPushButton::clicked, [this](int i) { ctbok_Click(i); });
    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
    // setChecked does not emit clicked, so Option1_Click does not run here and the label keeps the
    // wording given above.
    Option3->setChecked(true);
    Option1(0)->setChecked(true);
    FocusChain::setOrder({Text2, ctbok(0)});
}

void formPesquisas::Form_Load()
{
    Resize1->setEnabled(true);
}

// Changes the label to the chosen field and moves the focus to the text box, ready for typing.
void formPesquisas::Option1_Click(int index)
{
    if (index == 0)
        lbldiario->setText(QStringLiteral("Texto contém:"));
    else if (index == 1)
        lbldiario->setText(QStringLiteral("Título contém:"));
    else
        return;
    Text2->setFocus();
}

// Index 0 searches and 1 leaves. Leaving closes the window even when no diary is loaded.
void formPesquisas::ctbok_Click(int index)
{
    formDiario* diary = Forms::loaded<formDiario>();
    if (index == 0) {
        BuildSearchQuery();
        CheckSearchResult();
    } else if (index == 1) {
        if (diary) {
            ZOrder::bringToFront(diary->ctbpesquisa);
            // Drops the filter: the plain query replaces the one from the last search, and refresh
            // loads it into the diary.
            diary->Data1->setRecordSource(QStringLiteral("select * from diario"));
            diary->Data1->refresh();
        }
        unload();
    }
}

// Turns the two choices and the typed text into a query. For example, Option2 with Option1(1) asks
// for an exact word in the title.
void formPesquisas::BuildSearchQuery()
{
    formDiario* diary = Forms::loaded<formDiario>();
    if (!diary)
        return;
    // The value -1 stands for no button checked; the test below then leaves the diary's query as
    // it was.
    const DiarySearch::Match match = Option3->isChecked() ? DiarySearch::Match::Substring
                                     : Option2->isChecked() ? DiarySearch::Match::ExactWord
                                                            : DiarySearch::Match(-1);
    const DiarySearch::Field field = Option1(0)->isChecked() ? DiarySearch::Field::Text
                                     : Option1(1)->isChecked() ? DiarySearch::Field::Title
                                                               : DiarySearch::Field(-1);
    if (int(match) < 0 || int(field) < 0)
        return;
    // The SQL and its parameters come back apart and are handed on together, so they must stay a
    // pair.
    const DiarySearch::Query q = DiarySearch::build(Text2->text(), match, field);
    diary->Data1->setRecordSource(q.sql, q.params);
    diary->Data1->refresh();
}

void formPesquisas::CheckSearchResult()
{
    formDiario* diary = Forms::loaded<formDiario>();
    if (!diary)
        return;
    // This relies on the refresh in BuildSearchQuery having run just before. A negative position
    // means there is no current record, which is taken as nothing found.
    Recordset& rs = diary->Data1->currentRecordset();
    if (!rs.isOpen() || rs.absolutePosition() < 0) {
        Dialogs::msgBox(this, QStringLiteral("Não foi encontrado nenhum valor correspondente !"), Msg::Information);
        // The window stays open with an empty, focused box for the next text.
        Text2->setFocus();
        Text2->clear();
        return;
    }
    unload();
}

}
