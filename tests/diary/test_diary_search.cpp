/*
 * Checks the diary search at two levels: the text functions that turn typed words into a LIKE
 * pattern and fold escaped markup, and the search dialog run against stored entries. The row tests
 * go through one helper that opens the diary, fills in the dialog, presses its first button and
 * returns the titles left in the list. A search with hits unloads the dialog and one without keeps
 * it, so consecutive searches must unload it in between to start from the same state.
 */
#include "DiaryFixture.h"

#include "diary/DiarySearch.h"
#include "diary/formAgendar.h"
#include "diary/formPesquisas.h"
#include "platform/controls/RtfCodePage.h"
#include "platform/controls/RtfWriter.h"
#include "platform/db/DataControl.h"
#include "support/ShownBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using DiarySearchTest = DiaryFixture;
using Vezevu::formPesquisas;

TEST(DiarySearchPattern, WildcardsOfTheUserKeepTheirMeaningOthersAreLiteral)
{
    // The user's * and ? become the LIKE wildcards % and _, while a typed %, _ or backslash gets a
    // backslash in front so that it matches itself. Without that, 50% would also find a title such
    // as "500 dias". The apostrophe passes unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"casa", "casa"}, {"ca*a", "ca%a"}, {"c?sa", "c_sa"}, {"50%", "50\\%"}, {"a_b", "a\\_b"}, {"c:\\x", "c:\\\\x"},
        {"d'água", "d'água"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DiarySearch::likePattern(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(DiarySearchPattern, CapitalsAndSmallLettersOfTheMarkupFoldAlikeAndNothingElseDoes)
{
    // Each pair of characters from the upper half of the code page is compared once. The check
    // runs both ways: two escapes must fold to the same text exactly when Qt gives both characters
    // the same lower case, so a wrongly merged pair fails as surely as a capital left apart.
    for (int a = 0x80; a <= 0xFF; ++a) {
        const QChar ca = RtfCodePage::toUnicode(static_cast<unsigned char>(a));
        const QString ea = DiarySearch::foldEscapes(RtfWriter::escapeText(QString(ca)));
        for (int b = a + 1; b <= 0xFF; ++b) {
            const QChar cb = RtfCodePage::toUnicode(static_cast<unsigned char>(b));
            const QString eb = DiarySearch::foldEscapes(RtfWriter::escapeText(QString(cb)));
            if (ea.isEmpty() || eb.isEmpty())
                continue; // not written: no character of the code page
            EXPECT_EQ(ea == eb, ca.toLower() == cb.toLower()) << a << " " << b;
        }
    }
}

class DiarySearchRows : public DiaryFixture {
protected:
    // Field 0 searches the body and field 1 the title. With exact set, a title must match as a
    // whole and a body must hold the text between blanks; otherwise containing it is enough. The
    // result is sorted, so callers compare which entries were found and not their order.
    QStringList search(const QString& text, bool exact, int field)
    {
        auto& diary = openDiary();
        diary.ctbpesquisa_Click();
        auto& dialog = Forms::get<formPesquisas>();
        (exact ? dialog.Option2 : dialog.Option3)->setChecked(true);
        dialog.Option1(field)->setChecked(true);
        dialog.Text2->setText(text);
        QTest::mouseClick(dialog.ctbok(0), Qt::LeftButton);
        QStringList out = titles(diary);
        out.sort();
        return out;
    }
};

TEST_F(DiarySearchRows, TheFourQueries)
{
    add(QStringLiteral("Praia"), QDate(2004, 3, 1), rtf(QStringLiteral("fomos a praia de manhã cedo")));
    add(QStringLiteral("praia grande"), QDate(2004, 3, 2), rtf(QStringLiteral("Praiano")));
    add(QStringLiteral("Ação"), QDate(2004, 3, 3), rtf(QStringLiteral("a ação foi boa")));
    add(QStringLiteral("Maiúsculas"), QDate(2004, 3, 7), rtf(QStringLiteral("UMA AÇÃO GRANDE, ÉPOCA Ω")));
    // Written by hand instead of through rtf(), so that this body holds the omega in a second
    // escaped form that the same query has to find.
    add(QStringLiteral("Antiga grega"), QDate(2004, 3, 8), QStringLiteral("{\\rtf1\\ansi\\uc1 letra \\u937?mega}"));
    add(QStringLiteral("50% off"), QDate(2004, 3, 4), rtf(QStringLiteral("desconto 50% hoje")));
    add(QStringLiteral("d'água"), QDate(2004, 3, 5), rtf(QStringLiteral("copo d'água")));
    add(QStringLiteral("Segredo"), QDate(2004, 3, 6), QStringLiteral("x praia x"), QStringLiteral("Casa"), QStringLiteral("sim"));
    struct Case {
        const char* text;
        bool exact;
        int field;
        QStringList expected;
    };
    // "de" as an exact body search finds only "praia de manhã": the DE that ends GRANDE has no
    // blank before it. "PRAIA" as an exact title finds "Praia" but not "praia grande", because
    // case is ignored but the extra word is not. 5*f becomes 5%f and so reaches "50% off".
    const Case cases[] = {
        {"praia", false, 1, {"Praia", "praia grande"}},
        {"PRAIA", true, 1, {"Praia"}},
        {"de", true, 0, {"Praia"}},
        {"cedo", true, 0, {}},          // at the end of the text: no blank after it
        {"ação", false, 0, {"Ação", "Maiúsculas"}},   // stored escaped by the markup
        {"ação", true, 0, {"Ação", "Maiúsculas"}},
        {"AÇÃO", false, 0, {"Ação", "Maiúsculas"}},   // accented capitals fold like the others
        {"AçÃo", true, 0, {"Ação", "Maiúsculas"}},
        {"época", false, 0, {"Maiúsculas"}},
        {"AÇÃO", false, 1, {"Ação"}},
        {"Ω", false, 0, {"Maiúsculas", "Antiga grega"}},   // also as bodies were written before
        {"50%", false, 1, {"50% off"}},
        {"5*f", false, 1, {"50% off"}},
        {"50%", false, 0, {"50% off"}},
        {"d'água", false, 0, {"d'água"}},
        {"d'água", false, 1, {"d'água"}},
        {"pr?ia", false, 1, {"Praia", "praia grande"}},
    };
    for (const Case& c : cases) {
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(search(QString::fromUtf8(c.text), c.exact, c.field), expected) << c.text << " " << c.exact << " " << c.field;
        // The "cedo" case finds nothing and leaves the dialog loaded; unloading it gives the next
        // case a fresh one.
        if (auto* dialog = Forms::loaded<formPesquisas>())
            dialog->unload();
    }
}

TEST_F(DiarySearchRows, NoResultKeepsTheDialogAndSairRestoresTheList)
{
    add(QStringLiteral("Praia"), QDate(2004, 3, 1), rtf(QStringLiteral("mar")));
    EXPECT_TRUE(search(QStringLiteral("montanha"), false, 1).isEmpty());
    auto* dialog = Forms::loaded<formPesquisas>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, QStringLiteral("Não foi encontrado nenhum valor correspondente !"));
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, 64);
    EXPECT_TRUE(dialog->Text2->text().isEmpty());
    auto& diary = *Forms::loaded<formDiario>();
    // The second button leaves the dialog without searching, and the list that the failed search
    // had emptied must fill again.
    QTest::mouseClick(dialog->ctbok(1), Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formPesquisas")));
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Praia")}));
}

TEST_F(DiarySearchRows, AResultClosesTheDialogAndTheNextOpeningStartsAtTheDefaults)
{
    add(QStringLiteral("Praia"), QDate(2004, 3, 1), rtf(QStringLiteral("mar")));
    EXPECT_EQ(search(QStringLiteral("Praia"), true, 1), QStringList({QStringLiteral("Praia")}));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formPesquisas")));
    Forms::loaded<formDiario>()->ctbpesquisa_Click();
    auto& dialog = Forms::get<formPesquisas>();
    // The search before used the exact option and the title field, so these checks prove that
    // neither choice survives the unloading.
    EXPECT_TRUE(dialog.Option3->isChecked());
    EXPECT_TRUE(dialog.Option1(0)->isChecked());
    EXPECT_EQ(dialog.lbldiario->text(), QStringLiteral("Texto Contém:"));
    dialog.Option1_Click(1);
    EXPECT_EQ(dialog.lbldiario->text(), QStringLiteral("Título contém:"));
}

TEST_F(DiarySearchRows, EveryCaptionIsWhole)
{
    auto& diary = openDiary();
    diary.ctbpesquisa_Click();
    auto& dialog = Forms::get<formPesquisas>();
    EXPECT_EQ(clippedCaptions(&dialog), QStringList());
    // Choosing the field changes the label's text, so the captions are measured again with the
    // other wording.
    dialog.Option1_Click(1);
    EXPECT_EQ(clippedCaptions(&dialog), QStringList());
}

// The search dialog rests while an entry is edited; when the edit ends, its
// text takes the keys again.
TEST_F(DiarySearchRows, ASearchLeftOpenOverAnEditGetsItsKeysBackWhenTheEditEnds)
{
    add(QStringLiteral("Praia"), QDate(2004, 3, 1), rtf(QStringLiteral("mar")));
    add(QStringLiteral("Serra"), QDate(2004, 3, 2), rtf(QStringLiteral("frio")));
    auto& diary = openDiary();
    diary.ctbpesquisa_Click();
    auto& dialog = Forms::get<formPesquisas>();
    // Waits for the dialog's own window handle to get the focus, because activation may arrive
    // only after the call returns.
    const auto takeKeys = [](QWidget& window) {
        window.activateWindow();
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
    };
    ASSERT_TRUE(takeKeys(dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.Text2);

    struct End { const char* name; int button; };
    // Both ways out of an edit are tried, since each has to enable the dialog and hand back its
    // keys.
    for (const End& end : {End{"Cancelar", 4}, End{"Salvar", 1}}) {
        SCOPED_TRACE(end.name);
        diary.button1_Click(2);
        QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
        ASSERT_TRUE(diary.isEditing());
        EXPECT_FALSE(dialog.isEnabled());
        diary.button1_Click(end.button);
        ASSERT_FALSE(diary.isEditing());
        EXPECT_TRUE(dialog.isEnabled());
        ASSERT_TRUE(takeKeys(dialog));
        EXPECT_EQ(QApplication::focusWidget(), dialog.Text2);
    }
    dialog.Text2->clear();
    // The keys go to whichever widget holds the focus rather than to Text2 by name, so the search
    // succeeds only if the focus really came back.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Serra"));
    dialog.Option1_Click(1);
    dialog.Option1(1)->setChecked(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Serra")}));
}
