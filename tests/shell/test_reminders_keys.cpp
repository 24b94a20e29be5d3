// The start-up reminders from the keyboard.
#include "platform/controls/Controls3D.h"
#include "contacts/formContatos.h"
#include "platform/db/Database.h"
#include "platform/services/Settings.h"
#include "shared/modShared.h"
#include "shell/FormSol.h"
#include "shell/frmLembrete.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>

namespace {

class RemindersKeys : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        modShared::resetAll();
    }
    void TearDown() override
    {
        CorvaneFixture::TearDown();
        modShared::resetAll();
    }
};

} // namespace

// Opened while the bar starts, the reminders have the keyboard once the bar
// is up, and Enter is "Verificar": with the birthdays ticked, the contacts
// book opens in reminder mode.
TEST_F(RemindersKeys, AtStartTheRemindersTakeTheKeyboardAndEnterIsVerificar)
{
    {
        Database db = Database::open(file(QStringLiteral("cadastro.mdb")), InstallationSettings::instance().password());
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome, nascimento) VALUES (?, ?)"),
                               {QStringLiteral("Ana"), defaultNow().date().addYears(-30).toString(QStringLiteral("dd/MM/yyyy"))}));
    }
    auto& bar = Forms::get<FormSol>();
    bar.show();
    bar.activateWindow();
    QPointer<frmLembrete> lembrete(Forms::loaded<frmLembrete>());
    ASSERT_TRUE(lembrete);
    EXPECT_TRUE(lembrete->ctbok->isDefault());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lembrete && QGuiApplication::focusWindow() == lembrete->windowHandle(); }));
    ASSERT_TRUE(lembrete->isAncestorOf(QApplication::focusWidget()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(lembrete->chkNiver->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(!lembrete || lembrete->isUnloading());
    EXPECT_NE(Forms::loaded<formContatos>(), nullptr);
}
