// Roads through the diary that once put one entry's text into another or
// dropped typing without a word: each ends in "Salvar" (or a close) and a
// read of what is stored.
#include "DiaryRoads.h"

#include "diary/formAgendar.h"
#include "diary/frmFind.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfReader.h"
#include "platform/db/DataControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using Road = std::function<void(DiaryRoads&, formDiario&)>;

// The road runs on a freshly filled, open diary and may leave its edit open, since the loop then
// presses "Salvar" for it. A title in changed that was not stored before stands for a new entry.
struct RoadCase {
    const char* name;
    Road road;
    // The bodies the road changes, as plain text; every other stays byte for byte.
    QMap<QString, QString> changed;
    // Handed to fill(); the roads that set it start with a note that the editor shows only in
    // part.
    bool withPartlyShownNote = false;
};

// n may be larger than the number of steps there are: the extra clicks must change nothing, which
// some roads rely on.
void undoClicks(formDiario& d, int n)
{
    for (int i = 0; i < n; ++i)
        QTest::mouseClick(d.Tb1Button(6), Qt::LeftButton);
}

// The comparison is case-sensitive, so a prompt that merely quoted the title "Cifrada" would not
// count.
bool saidEnciphered(const FakeDialogs& dialogs)
{
    for (const auto& m : dialogs.messages())
        if (m.prompt.contains(QStringLiteral("cifrada")))
            return true;
    return false;
}

} // namespace

// Each road is judged by the stored bodies before and after it: the entries in changed by their
// plain text, the others by exact equality, and then the number of entries.
TEST_F(DiaryRoads, EachRoadStoresWhatThatEntryShowedAndNoOtherEntryChanges)
{
    const std::vector<RoadCase> cases = {
        {"Desfazer e Refazer depois de mostrar outra nota",
         [](DiaryRoads& t, formDiario& d) {
             // The diary opens on another note, so the editor has already held a different text.
             // Undo with nothing typed must not bring that text back under this title.
             t.select(d, QStringLiteral("Nota 11"));
             t.editHeader(d);
             undoClicks(d, 1);
             EXPECT_EQ(d.rtbAstros->Text(), QStringLiteral("texto da nota onze"));
             QTest::mouseClick(d.Tb1Button(7), Qt::LeftButton);
             EXPECT_EQ(d.rtbAstros->Text(), QStringLiteral("texto da nota onze"));
         },
         {}},
        {"Desfazer depois de uma nota mostrada em parte",
         [](DiaryRoads& t, formDiario& d) {
             // Guards the road's premise: if the first note were shown whole, the undo steps below
             // would prove nothing about a partial one.
             EXPECT_TRUE(d.rtbAstros->isPartlyShown());
             t.select(d, QStringLiteral("Nota 11"));
             t.editHeader(d);
             undoClicks(d, 2);
             d.Redo();
         },
         {},
         true},
        {"Ctrl+Z depois de mostrar outra nota",
         [](DiaryRoads& t, formDiario& d) {
             t.select(d, QStringLiteral("Nota 11"));
             t.editHeader(d);
             d.rtbAstros->setFocus();
             QTest::keyClick(d.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClick(d.rtbAstros, Qt::Key_Y, Qt::ControlModifier);
         },
         {}},
        {"Desfazer numa nota nova depois de digitar noutra",
         [](DiaryRoads& t, formDiario& d) {
             // The diary opens on "Nota 12", so this edit is what puts " mais" at the end of that
             // note.
             t.editHeader(d);
             t.type(d, QStringLiteral(" mais"));
             QTest::mouseClick(d.button1(1), Qt::LeftButton);
             t.newEntry(d, QStringLiteral("Nova nota"), QStringLiteral("Casa"));
             // Eight clicks are more than the five characters of " mais", so a history kept from
             // the other note would show up here.
             undoClicks(d, 8);
             EXPECT_TRUE(d.rtbAstros->Text().isEmpty());
             // Its own typing comes back, and only that.
             t.type(d, QStringLiteral("meu"));
             // Three undos take "meu" back to nothing and two redos bring back "me", which is the
             // body expected in the new entry.
             undoClicks(d, 3);
             d.Redo();
             d.Redo();
         },
         {{QStringLiteral("Nota 12"), QStringLiteral("texto da nota doze mais")}, {QStringLiteral("Nova nota"), QStringLiteral("me")}}},
        {"Cancelar do cabeçalho depois de digitar (Nova)",
         [](DiaryRoads& t, formDiario& d) {
             d.button1_Click(0);
             // Typed while the header is still open, before there is any new entry to hold it.
             t.type(d, QStringLiteral(" SEGREDO"));
             QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btCancel, Qt::LeftButton);
             EXPECT_EQ(d.rtbAstros->Text(), QStringLiteral("texto da nota doze"));
             EXPECT_FALSE(d.button1(1)->isEnabled());
             // Opens an edit again so that the loop's "Salvar" writes the body once more; any
             // leftover of the cancelled typing would then reach "Nota 12" and be found.
             t.editHeader(d);
         },
         {}},
        {"Fechar o cabeçalho depois de digitar (Editar)",
         [](DiaryRoads& t, formDiario& d) {
             d.button1_Click(2);
             t.type(d, QStringLiteral(" SEGREDO"));
             // Closing the dialog without its button must count as a cancel: the old text returns,
             // "Nova" is available again and "Salvar" is not.
             Forms::get<Vezevu::formAgendar>().close();
             EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formAgendar")));
             EXPECT_EQ(d.rtbAstros->Text(), QStringLiteral("texto da nota doze"));
             EXPECT_TRUE(d.button1(0)->isEnabled());
             EXPECT_FALSE(d.button1(1)->isEnabled());
             t.editHeader(d);
         },
         {}},
        {"Cancelar da janela com o cabeçalho ainda aberto (semente 1)",
         [](DiaryRoads& t, formDiario& d) {
             d.button1_Click(0);
             t.type(d, QStringLiteral("casa dia"));
             // This is the diary's own "Cancelar", pressed while the header dialog is open, so it
             // has to end both.
             QTest::mouseClick(d.button1(4), Qt::LeftButton);
             // The header went with the edit: its Ok cannot start a row now.
             EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formAgendar")));
             EXPECT_EQ(d.rtbAstros->Text(), QStringLiteral("texto da nota doze"));
             t.editHeader(d);
         },
         {}},
        {"Nova e digitar antes do Ok",
         [](DiaryRoads& t, formDiario& d) {
             d.button1_Click(0);
             EXPECT_TRUE(d.rtbAstros->Text().isEmpty());
             // The Ok below must keep this text. It belongs to the new entry, with its leading
             // space, and "Nota 12" stays as it was.
             t.type(d, QStringLiteral(" SEGREDO"));
             auto& header = Forms::get<Vezevu::formAgendar>();
             header.text1->setText(QStringLiteral("Casa"));
             header.Text2->setText(QStringLiteral("Segredo"));
             QTest::mouseClick(header.btok, Qt::LeftButton);
         },
         {{QStringLiteral("Segredo"), QStringLiteral(" SEGREDO")}}},
        {"Nova depois de uma nota mostrada em parte",
         [](DiaryRoads& t, formDiario& d) {
             t.newEntry(d, QStringLiteral("Depois"), QStringLiteral("Casa"));
             // The mark belongs to the note shown before. It must be gone from the new, empty
             // entry, whose body is then saved as typed.
             EXPECT_FALSE(d.rtbAstros->isPartlyShown());
             t.type(d, QStringLiteral("nova"));
         },
         {{QStringLiteral("Depois"), QStringLiteral("nova")}},
         true},
        {"Negrito numa nota cifrada",
         [](DiaryRoads& t, formDiario& d) {
             t.select(d, QStringLiteral("Cifrada"));
             t.editHeader(d);
             d.Tb1_ButtonClick(1);
             QTest::mouseClick(d.Tb1Button(21), Qt::LeftButton);
             // The click is refused with a message, and the button must not stay pressed as if the
             // format had been applied.
             EXPECT_FALSE(d.Tb1Button(21)->isChecked());
             EXPECT_TRUE(saidEnciphered(t.dialogs));
         },
         {}},
        {"Substituir Todas numa nota cifrada",
         [](DiaryRoads& t, formDiario& d) {
             t.select(d, QStringLiteral("Cifrada"));
             t.editHeader(d);
             d.Tb1_ButtonClick(11);
             auto& find = Forms::get<Vezevu::frmFind>();
             find.cboFind->setEditText(QStringLiteral("w8"));
             find.cboReplace->setEditText(QStringLiteral("xx"));
             QTest::mouseClick(find.cmdReplaceAll, Qt::LeftButton);
             // One message for the whole command. The assert leaves only the lambda, so the loop
             // still makes its own checks after a failure here.
             ASSERT_EQ(t.dialogs.messages().size(), 1);
             EXPECT_TRUE(saidEnciphered(t.dialogs));
             find.unload();
         },
         {}},
        {"Corretor e Desfazer numa nota cifrada",
         [](DiaryRoads& t, formDiario& d) {
             t.select(d, QStringLiteral("Cifrada"));
             t.editHeader(d);
             d.Tb1_ButtonClick(10);
             d.Undo();
             EXPECT_TRUE(saidEnciphered(t.dialogs));
             // The refusal has to come before the spelling check: no word may be put to the user.
             EXPECT_TRUE(t.dialogs.spellQuestions.isEmpty());
         },
         {}},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.withPartlyShownNote);
        // Read before the window opens, so a change made merely by opening or showing an entry is
        // caught too.
        const QMap<QString, QString> before = bodies();
        auto& diary = openDiary();
        // Drops whatever was said during opening, so that a road counts only its own messages.
        dialogs.clear();
        c.road(*this, diary);
        // Roads that end in edit are saved here. "Salvar" must be disabled afterwards, which shows
        // that the edit really ended.
        if (diary.button1(1)->isEnabled())
            QTest::mouseClick(diary.button1(1), Qt::LeftButton);
        EXPECT_FALSE(diary.button1(1)->isEnabled());
        const QMap<QString, QString> after = bodies();
        for (auto it = c.changed.cbegin(); it != c.changed.cend(); ++it)
            EXPECT_EQ(plainOf(after.value(it.key())), it.value()) << it.key().toStdString();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!c.changed.contains(it.key())) {
                // Compared in stored form, not as plain text, so a body rewritten with the same
                // words but other formatting fails as well.
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
            }
        // A set, so that a changed entry that already existed is counted once: three stored titles
        // plus "Nota 12" and "Nova nota" make four. A larger or smaller result means that an entry
        // was added or lost.
        QSet<QString> titles(before.keyBegin(), before.keyEnd());
        for (const QString& title : c.changed.keys())
            titles.insert(title);
        EXPECT_EQ(after.size(), titles.size());
        closeDiary(diary);
    }
}

// Three ways to close with three answers each. Every combination must ask the same question once,
// and the answer alone decides what is stored.
TEST_F(DiaryRoads, ClosingWithAnEntryInEditAsksAndDoesWhatTheAnswerSays)
{
    enum class Way { CloseBox, Fechar, MainProgram };
    struct Case {
        const char* name;
        Way way;
        int answer;
    };
    const Case cases[] = {
        {"caixa de fechar, Sim", Way::CloseBox, Msg::Yes},
        {"caixa de fechar, Não", Way::CloseBox, Msg::No},
        {"caixa de fechar, Cancelar", Way::CloseBox, Msg::Cancel},
        {"Fechar, Sim", Way::Fechar, Msg::Yes},
        {"Fechar, Não", Way::Fechar, Msg::No},
        {"Fechar, Cancelar", Way::Fechar, Msg::Cancel},
        {"programa principal, Sim", Way::MainProgram, Msg::Yes},
        {"programa principal, Não", Way::MainProgram, Msg::No},
        {"programa principal, Cancelar", Way::MainProgram, Msg::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(false);
        endRequests.clear();
        auto& diary = openDiary();
        editHeader(diary);
        type(diary, QStringLiteral(" fim"));
        dialogs.clear();
        dialogs.answerMsgBox(c.answer);
        // The window may be destroyed by the close, so its existence is tested through this
        // pointer and not through the reference.
        QPointer<formDiario> window(&diary);
        switch (c.way) {
        case Way::CloseBox: diary.close(); break;
        case Way::Fechar: QTest::mouseClick(diary.cmdFechar, Qt::LeftButton); break;
        case Way::MainProgram: Forms::postClose(&diary); break;
        }
        // A posted close is delivered only once the event loop runs; for the other two ways the
        // question may already be there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages().isEmpty(); }));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Deseja salvar as alterações?"));
        EXPECT_EQ(dialogs.messages()[0].style, Msg::YesNoCancel | Msg::Question);
        // Read before the clean-up below, so it shows the effect of the answer alone.
        const QString stored = plainOf(bodies().value(QStringLiteral("Nota 12")));
        if (c.answer == Msg::Cancel) {
            ASSERT_TRUE(window);
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("formDiario")));
            EXPECT_TRUE(endRequests.isEmpty());
            EXPECT_TRUE(diary.isEditing());
            EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto da nota doze fim"));
            EXPECT_EQ(stored, QStringLiteral("texto da nota doze"));
            // Ends the edit that "Cancelar" kept open; otherwise closing the window below would
            // find it still in edit.
            QTest::mouseClick(diary.button1(4), Qt::LeftButton);
        } else {
            // "Fechar" must ask for the program's end exactly once, with exit code 0. The other
            // ways are judged by the form being unloaded.
            if (c.way == Way::Fechar)
                EXPECT_EQ(endRequests, QList<int>({0}));
            else
                EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formDiario")));
            EXPECT_EQ(stored, c.answer == Msg::Yes ? QStringLiteral("texto da nota doze fim") : QStringLiteral("texto da nota doze"));
        }
        if (window)
            closeDiary(*window);
        // Lets events left over from this window run before the next case fills the diary again.
        QCoreApplication::processEvents();
    }
}

TEST_F(DiaryRoads, AClosingWithNothingInEditAsksNothingAndAWaitingHeaderIsAskedFor)
{
    fill(false);
    auto& diary = openDiary();
    dialogs.clear();
    diary.close();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formDiario")));
    QCoreApplication::processEvents();

    // "Nova" with its header still open: "Não" drops it, nothing is added.
    auto& again = openDiary();
    again.button1_Click(0);
    type(again, QStringLiteral("rascunho"));
    dialogs.clear();
    dialogs.answerMsgBox(Msg::No);
    again.close();
    // One question covers both the draft and its open header; the header does not ask for itself.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formDiario")));
    // The three entries from fill(false) and no more: the draft has left no row behind.
    EXPECT_EQ(storedCount(), 3);
}

// Works on "Nota 12" with "ab" typed at its end, and follows the text and the two buttons through
// each step.
TEST_F(DiaryRoads, CtrlZAndCtrlYDoWhatDesfazerAndRefazerDo)
{
    fill(false);
    auto& diary = openDiary();
    editHeader(diary);
    type(diary, QStringLiteral("ab"));
    EXPECT_TRUE(diary.Tb1Button(6)->isEnabled());
    // Fresh typing leaves something to undo but nothing to redo; the first Ctrl+Z is what enables
    // the redo button.
    EXPECT_FALSE(diary.Tb1Button(7)->isEnabled());
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto da nota dozea"));
    EXPECT_TRUE(diary.Tb1Button(7)->isEnabled());
    QTest::keyClick(diary.rtbAstros, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto da nota dozeab"));
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second key for redo: it brings back the "b" that the Ctrl+Z before it took
    // away.
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto da nota dozeab"));
    // Nothing to step to: the keys do nothing, as the buttons would.
    QTest::keyClick(diary.rtbAstros, Qt::Key_Y, Qt::ControlModifier);
    // The first two presses remove "b" and "a"; the third finds no step left and must not cut into
    // the stored text.
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto da nota doze"));
    EXPECT_FALSE(diary.Tb1Button(6)->isEnabled());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
