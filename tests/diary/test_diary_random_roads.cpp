// Seeded random roads through the diary window: a few hundred user actions
// drawn at random, with the window's promises checked after each step. A
// failing seed prints its road; its steps become a row of the roads table.
#include "DiaryRoads.h"

#include "diary/formAgendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <random>

namespace {

// What the user should find: the stored bodies (as shown), the entry shown
// and the editor's snapshots since that entry was shown.
struct Model {
    // An edit goes through two stages. "Nova" gives HeaderNew and, after the header's Ok, EditNew;
    // "Editar" gives HeaderEdit, then EditExisting. Saving or cancelling leads back to Browse.
    enum class Mode { Browse, HeaderNew, HeaderEdit, EditNew, EditExisting };
    QMap<QString, QString> stored;
    QSet<QString> enciphered;
    // While a new entry is written this still names the entry selected before it, so that cancel()
    // can return to it; save() moves it to newTitle.
    QString current;
    Mode mode = Mode::Browse;
    // snaps[pos] is the text on screen, those before it are what undo can reach, and those after
    // it what redo can reach. load() leaves one snapshot, so pos is a valid index from then on.
    QStringList snaps;
    int pos = 0;
    QString newTitle;

    void show(const QString& title)
    {
        current = title;
        load(stored.value(title));
    }
    // Starting over with a single snapshot is the rule under test: no undo may step back into the
    // text of the entry shown before.
    void load(const QString& text)
    {
        snaps = {text};
        pos = 0;
    }
    QString shown() const { return snaps.value(pos); }
    bool inEdit() const { return mode != Mode::Browse; }
    bool headerOpen() const { return mode == Mode::HeaderNew || mode == Mode::HeaderEdit; }
    // An enciphered body in edit takes no typing.
    bool readOnly() const
    {
        // The mode counts as well as the title: in HeaderNew and EditNew, current may name an
        // enciphered entry, yet the new body can be typed.
        return (mode == Mode::HeaderEdit || mode == Mode::EditExisting) && enciphered.contains(current);
    }
    void typed(const QString& text)
    {
        if (readOnly())
            return;
        // One snapshot per character, so each undo takes back one. Typing after an undo drops the
        // redo tail first: "ab" on "x" gives x, xa, xab; one undo and then "c" gives x, xa, xac.
        for (QChar c : text) {
            while (snaps.size() > pos + 1)
                snaps.removeLast();
            snaps.append(snaps.last() + c);
            ++pos;
        }
    }
    void undo()
    {
        if (!readOnly() && pos > 0)
            --pos;
    }
    void redo()
    {
        if (!readOnly() && pos + 1 < snaps.size())
            ++pos;
    }
    // "Salvar"; false when it cannot store (the header not yet confirmed).
    bool save()
    {
        // Mode, text and stored bodies stay as they were, so the edit goes on. The close action
        // relies on the false: answering "Sim" with the header open must leave the window open.
        if (headerOpen())
            return false;
        if (mode == Mode::EditNew) {
            stored.insert(newTitle, shown());
            current = newTitle;
        } else if (!enciphered.contains(current)) {
            // An enciphered body is left out, so its stored text stays the same; the edit still
            // ends.
            stored.insert(current, shown());
        }
        mode = Mode::Browse;
        load(stored.value(current));
        return true;
    }
    void cancel()
    {
        // Nothing is written to stored. After "Nova", current is still the earlier entry, so its
        // text comes back in place of the draft.
        mode = Mode::Browse;
        load(stored.value(current));
    }
};

class DiaryRandomRoads : public DiaryRoads {
protected:
    // The window decides which entry it opens on, and the model follows its label. model.stored
    // must be filled before this call, since show() takes the text from there and a missing title
    // would give an empty one.
    formDiario& reopen()
    {
        auto& diary = openDiary();
        model.show(diary.Label2->text());
        return diary;
    }

    // Waits for a posted close to be asked or done.
    bool settled(int messagesBefore)
    {
        // messagesBefore must be counted before the close is sent. Any one of three signs is
        // enough: a new question, an end request, or the form unloaded. The wait runs the event
        // loop, which a posted close needs in order to arrive.
        return QTest::qWaitFor([&] {
            return dialogs.messages().size() > messagesBefore || !endRequests.isEmpty()
                   || !Forms::isLoaded(QStringLiteral("formDiario"));
        });
    }

    // Runs one action drawn from rng on the window, and moves the model as
    // the user would expect it to move.
    void step(std::mt19937& rng, QPointer<formDiario>& window, QStringList& log);
    void checkPromises(formDiario& diary, const QString& where);

    Model model;
    int newCount = 0;
};

// Gives 0 to n - 1, both included; n must be at least 1. The distribution's algorithm is left to
// the standard library, so a seed may give another road with another library.
int pick(std::mt19937& rng, int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

// The asserts leave only this function, so the caller has to look at HasFailure() afterwards.
void DiaryRandomRoads::checkPromises(formDiario& diary, const QString& where)
{
    SCOPED_TRACE(where.toStdString());
    // Every stored body is what the user saw in that entry, and no other changed.
    const QMap<QString, QString> now = bodies();
    // Titles are compared first, so that the loop below meets the same entries on both sides. Both
    // maps are sorted by key, which makes the two lists comparable in order.
    ASSERT_EQ(QStringList(now.keys()), QStringList(model.stored.keys()));
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        ASSERT_EQ(plainOf(it.value()), model.stored.value(it.key())) << it.key().toStdString();
    // The editor shows what that entry showed: no other entry's text, and
    // nothing typed gone without a question.
    ASSERT_EQ(diary.rtbAstros->Text(), model.shown());
    // "Salvar" is enabled from the moment an edit begins, also while its header still waits for
    // Ok.
    ASSERT_EQ(diary.button1(1)->isEnabled(), model.inEdit());
    ASSERT_EQ(Forms::loaded<Vezevu::formAgendar>() != nullptr, model.headerOpen());
    if (model.mode == Model::Mode::Browse) {
        ASSERT_EQ(diary.Label2->text(), model.current);
    }
}

void DiaryRandomRoads::step(std::mt19937& rng, QPointer<formDiario>& window, QStringList& log)
{
    // The reference holds only until the window is closed in the last case, which then hands a new
    // window back through the pointer.
    formDiario& d = *window;
    auto* header = Forms::loaded<Vezevu::formAgendar>();
    static const char* const words[] = {"a", "casa", " dia", "Ação", "x y", "\n"};
    // Twelve equal chances: typing has two of them (3 and 4), and 11 falls to the default, the
    // close. An action whose control is disabled or whose dialog is not open returns early and
    // leaves the model alone.
    switch (pick(rng, 12)) {
    case 0: {
        if (!d.DBGrid1->isEnabled())
            return;
        const QStringList rows = titles(d);
        const QString title = rows.value(pick(rng, int(rows.size())));
        log << QStringLiteral("linha %1").arg(title);
        select(d, title);
        model.show(title);
        return;
    }
    case 1:
        if (!d.button1(0)->isEnabled())
            return;
        log << QStringLiteral("Nova");
        QTest::mouseClick(d.button1(0), Qt::LeftButton);
        model.mode = Model::Mode::HeaderNew;
        // The editor must be empty at once, before the header is confirmed. model.current is not
        // touched, for a later cancel.
        model.load(QString());
        return;
    case 2:
        if (!d.button1(2)->isEnabled())
            return;
        log << QStringLiteral("Editar");
        QTest::mouseClick(d.button1(2), Qt::LeftButton);
        // No load here: the text and its single snapshot from when the entry was shown carry over
        // into the edit.
        model.mode = Model::Mode::HeaderEdit;
        return;
    case 3:
    case 4: {
        if (!model.inEdit())
            return;
        const QString word = QString::fromUtf8(words[pick(rng, 6)]);
        log << QStringLiteral("digitar \"%1\"").arg(word);
        type(d, word);
        model.typed(word);
        return;
    }
    case 5: {
        const bool key = pick(rng, 2) == 0;
        log << (key ? QStringLiteral("Ctrl+Z") : QStringLiteral("Desfazer"));
        // The key is sent even outside an edit. There the model has one snapshot, so its undo
        // changes nothing, and the editor must not change either.
        if (key) {
            d.rtbAstros->setFocus();
            QTest::keyClick(d.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
        } else if (d.Tb1->isVisible()) {
            QTest::mouseClick(d.Tb1Button(6), Qt::LeftButton);
        } else {
            return;
        }
        model.undo();
        return;
    }
    case 6: {
        const bool key = pick(rng, 2) == 0;
        log << (key ? QStringLiteral("Ctrl+Y") : QStringLiteral("Refazer"));
        if (key) {
            d.rtbAstros->setFocus();
            QTest::keyClick(d.rtbAstros, Qt::Key_Y, Qt::ControlModifier);
        } else if (d.Tb1->isVisible()) {
            QTest::mouseClick(d.Tb1Button(7), Qt::LeftButton);
        } else {
            return;
        }
        model.redo();
        return;
    }
    case 7:
        if (!d.button1(1)->isEnabled())
            return;
        log << QStringLiteral("Salvar");
        QTest::mouseClick(d.button1(1), Qt::LeftButton);
        // The result is not needed: with the header open the model stays in its mode, and the
        // checks after the step expect the window to do the same.
        model.save();
        return;
    case 8:
        if (!d.button1(4)->isEnabled())
            return;
        log << QStringLiteral("Cancelar");
        QTest::mouseClick(d.button1(4), Qt::LeftButton);
        model.cancel();
        return;
    case 9: {
        if (!header)
            return;
        log << QStringLiteral("cabeçalho Ok");
        if (model.mode == Model::Mode::HeaderNew) {
            // R1, R2 and so on are unique within a seed, so a new entry never takes the place of a
            // stored one. When editing, the header's fields are confirmed as they stand.
            model.newTitle = QStringLiteral("R%1").arg(++newCount);
            header->text1->setText(QStringLiteral("Casa"));
            header->Text2->setText(model.newTitle);
        }
        QTest::mouseClick(header->btok, Qt::LeftButton);
        // Only the mode moves on. What was typed while the header was open stays in the editor and
        // can still be undone.
        model.mode = model.mode == Model::Mode::HeaderNew ? Model::Mode::EditNew : Model::Mode::EditExisting;
        return;
    }
    case 10: {
        if (!header)
            return;
        const int way = pick(rng, 3);
        QPointer<Vezevu::formAgendar> dialog(header);
        if (way == 0) {
            log << QStringLiteral("cabeçalho Cancelar");
            QTest::mouseClick(header->btCancel, Qt::LeftButton);
        } else if (way == 1) {
            log << QStringLiteral("cabeçalho caixa de fechar");
            header->close();
        } else {
            log << QStringLiteral("cabeçalho Escape");
            QTest::keyClick(header, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        // Escape ends the dialog where dialogs take it; otherwise it stays.
        if (!Forms::loaded<Vezevu::formAgendar>())
            model.cancel();
        return;
    }
    default: {
        static const char* const ways[] = {"caixa de fechar", "Fechar", "programa principal"};
        static const std::pair<int, const char*> answers[] = {{Msg::Yes, "Sim"}, {Msg::No, "Não"}, {Msg::Cancel, "Cancelar"}};
        const int way = pick(rng, 3);
        const auto [answer, answerName] = answers[pick(rng, 3)];
        log << QStringLiteral("fechar (%1), %2").arg(QString::fromUtf8(ways[way]), QString::fromUtf8(answerName));
        const int before = int(dialogs.messages().size());
        // Cleared so that an end request found below can only come from this close. The answer is
        // set before the close, because the question is answered while the close runs.
        endRequests.clear();
        dialogs.answerMsgBox(answer);
        if (way == 0)
            d.close();
        else if (way == 1)
            QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
        else
            Forms::postClose(&d);
        ASSERT_TRUE(settled(before));
        // The answer not taken by a question would answer a later box.
        dialogs.clear();
        // Expected result: with nothing in edit the window closes; "Sim" closes only if the save
        // succeeds; "Não" drops the edit and closes; "Cancelar" keeps both the window and the
        // edit.
        bool closes = true;
        if (model.inEdit()) {
            if (answer == Msg::Yes)
                closes = model.save();
            else if (answer == Msg::No)
                model.cancel();
            else
                closes = false;
        }
        // "Fechar" is judged by its end request, the other two ways by the form being unloaded.
        const bool ended = way == 1 ? !endRequests.isEmpty() : !Forms::isLoaded(QStringLiteral("formDiario"));
        ASSERT_EQ(ended, closes);
        if (!closes)
            return;
        // The stored bodies are checked before the window comes back.
        const QMap<QString, QString> now = bodies();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            ASSERT_EQ(plainOf(it.value()), model.stored.value(it.key())) << it.key().toStdString();
        closeDiary(d);
        window = &reopen();
        return;
    }
    }
}

} // namespace

TEST_F(DiaryRandomRoads, AFewHundredRandomActionsKeepEveryPromise)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        fill(false);
        model = Model();
        newCount = 0;
        // These must match what fill(false) stores. The enciphered entry is modelled by its cipher
        // text, because that is what the editor shows for it.
        model.stored = {{QStringLiteral("Cifrada"), QString::fromLatin1(Cipher)},
                        {QStringLiteral("Nota 11"), QStringLiteral("texto da nota onze")},
                        {QStringLiteral("Nota 12"), QStringLiteral("texto da nota doze")}};
        model.enciphered = {QStringLiteral("Cifrada")};
        QPointer<formDiario> window(&reopen());
        std::mt19937 rng(seed);
        QStringList log;
        for (int i = 0; i < 120; ++i) {
            step(rng, window, log);
            if (!HasFailure() && window)
                checkPromises(*window, QStringLiteral("passo %1").arg(i));
            // An assert inside step() or checkPromises() returns only from there. Without this
            // test the road would run on from a state the model no longer describes.
            if (HasFailure()) {
                ADD_FAILURE() << "semente " << seed << ", caminho:\n  " << log.join(QStringLiteral("\n  ")).toStdString();
                return;
            }
            dialogs.clear();
        }
        closeDiary(*window);
    }
}
