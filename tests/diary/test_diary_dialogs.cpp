// The diary's dialogs, each opened from the diary as a user opens it: owned
// by it, ended through its "Cancelar" before the diary closes, closed by
// Escape as "Cancelar" does, with the focus in its first field.
#include "DiaryFixture.h"

#include "cipher/modWheelEncryptDecypt.h"
#include "diary/formAgendar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

namespace {

void click(QWidget* w)
{
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
}

// A click into the diary first, as the user's own; then the command.
void fromTheDiary(formDiario& d, int toolbarButton)
{
    QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(2, 2));
    d.Tb1_ButtonClick(toolbarButton);
}

struct Row {
    const char* name;
    std::function<void(formDiario&)> open;
    const char* dialog;
    const char* firstField;
};

const Row kRows[] = {
    {"De onde você digita?", [](formDiario& d) { click(d.button1(0)); }, "formAgendar", "text1"},
    {"Pesquisar", [](formDiario& d) { click(d.ctbpesquisa); }, "formPesquisas", nullptr},
    {"Localizar", [](formDiario& d) { fromTheDiary(d, 11); }, "frmFind", nullptr},
    {"Inserir Símbolo", [](formDiario& d) { fromTheDiary(d, 9); }, "frmSimbolo", nullptr},
    {"Decifrador",
     [](formDiario& d) {
         click(d.ctbCript);
         d.txtChave->setText(QStringLiteral("chave"));
         click(d.cmdDecrypt);
     },
     "frmDecipher", nullptr},
};

Form* dialogOf(const Row& row)
{
    Form* f = FormRegistry::instance().byName(QLatin1String(row.dialog));
    return f && f->isVisible() ? f : nullptr;
}

class DiaryDialogs : public DiaryFixture {
protected:
    QString storedBodies()
    {
        Database d = db();
        return d.scalar(QStringLiteral("SELECT group_concat(assunto || '|' || texto, ';') FROM diario")).toString();
    }
};

} // namespace

TEST_F(DiaryDialogs, EachDialogBelongsToTheDiaryStartsInItsFirstFieldAndEndsAsCancelarDoes)
{
    add(QStringLiteral("Segredo"), QDate(2004, 3, 1),
        *modWheelEncryptDecypt::EncryptText(rtf(QStringLiteral("guardado")), QStringLiteral("chave")),
        QStringLiteral("Casa"), QStringLiteral("sim"));
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const QString before = storedBodies();
        formDiario& diary = openDiary();
        row.open(diary);
        Form* dialog = dialogOf(row);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->owner(), &diary);
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), diary.windowHandle());
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);

        QWidget* focus = dialog->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->window(), dialog);
        if (row.firstField) {
            EXPECT_EQ(focus->objectName(), QLatin1String(row.firstField));
        }

        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(dialogOf(row), nullptr);
        EXPECT_TRUE(diary.isVisible());
        // Back to browsing, as "Cancelar" leaves it.
        EXPECT_TRUE(diary.button1(0)->isEnabled());
        EXPECT_EQ(storedBodies(), before);

        row.open(diary);
        ASSERT_NE(dialogOf(row), nullptr);
        // With an entry in edit the window asks first; "Não" drops it as
        // "Cancelar" does, and the dialog goes by its own "Cancelar".
        const bool inEdit = diary.button1(1)->isEnabled();
        dialogs.clear();
        if (inEdit)
            dialogs.answerMsgBox(Msg::No);
        EXPECT_TRUE(diary.close());
        EXPECT_EQ(dialogs.messages().size(), inEdit ? 1 : 0);
        EXPECT_EQ(dialogOf(row), nullptr);
        EXPECT_FALSE(diary.isVisible());
        EXPECT_EQ(storedBodies(), before);
        ASSERT_TRUE(Forms::unloadAll());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
