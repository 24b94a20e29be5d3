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
#include <QHash>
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

// Notes when the watched windows are shown and activated, in order.
class EventLog : public QObject {
public:
    EventLog(QStringList& seen, const QList<QPair<QWidget*, QString>>& windows)
        : m_seen(seen)
    {
        for (const auto& [window, name] : windows) {
            m_names.insert(window, name);
            window->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            m_seen << m_names.value(watched) + QStringLiteral(" shown");
        else if (e->type() == QEvent::WindowActivate)
            m_seen << m_names.value(watched) + QStringLiteral(" active");
        return false;
    }

private:
    QStringList& m_seen;
    QHash<QObject*, QString> m_names;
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
    QPointer<frmLembrete> lembrete(Forms::loaded<frmLembrete>());
    ASSERT_TRUE(lembrete);
    // Counted while the bar loads, shown once the bar is up: shown before
    // it, the desktop's map of the bar would take the keyboard from them.
    EXPECT_FALSE(lembrete->isVisible());
    QStringList seen;
    EventLog log(seen, {{&bar, QStringLiteral("bar")}, {lembrete.data(), QStringLiteral("lembretes")}});
    bar.show();
    bar.activateWindow();
    EXPECT_TRUE(lembrete->ctbok->isDefault());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return lembrete && lembrete->windowHandle() && QGuiApplication::focusWindow() == lembrete->windowHandle();
    }));
    ASSERT_TRUE(lembrete->isAncestorOf(QApplication::focusWidget()));
    const qsizetype barActive = seen.indexOf(QStringLiteral("bar active"));
    ASSERT_GE(barActive, 0) << seen.join(u',').toStdString();
    EXPECT_GT(seen.indexOf(QStringLiteral("lembretes shown")), barActive) << seen.join(u',').toStdString();
    EXPECT_GT(seen.indexOf(QStringLiteral("lembretes active")), barActive) << seen.join(u',').toStdString();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(lembrete->chkNiver->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(!lembrete || lembrete->isUnloading());
    EXPECT_NE(Forms::loaded<formContatos>(), nullptr);
}
