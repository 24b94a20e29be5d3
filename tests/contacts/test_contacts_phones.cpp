// The telephone and fax frames of the contacts window and dialing.
#include "ContactsFixture.h"

#include "platform/controls/ZOrder.h"
#include "platform/services/Telephony.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// These tests drive the contacts window through its telephone and fax options and its dial button,
// and check the number shown, the option checked and what is dialed. A fake dialer in the fixture
// takes the calls, so a test can read them or choose the result code. Contacts are added first,
// then openBook shows the first one, and clickRow moves to others by a row counted from zero in
// the order they were added. Dialog messages are collected in dialogs and must be cleared between
// checks that count them.
class ContactPhones : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        Telephony::setDialer(&dialer);
    }
    // The fake dialer stays installed while the base fixture tears down. The pointer is then reset
    // because the dialer is a member and is destroyed with the fixture.
    void TearDown() override
    {
        ContactsFixture::TearDown();
        Telephony::setDialer(nullptr);
    }
    // Returns the caption of the checked telephone option, or an empty string when none is
    // checked, which is what a contact with no number to show gives.
    static QString selected(formContatos& f)
    {
        for (QRadioButton* o : {f.Option3, f.Option1, f.Option2})
            if (o->isChecked())
                return o->text();
        return {};
    }
    Telephony::FakeDialer dialer;
};

TEST_F(ContactPhones, TheFirstFilledNumberIsShown)
{
    // The five contacts differ in what is filled: Ana has a home number without area code, Bia a
    // mobile and a work number, Caio a work number with an extension. Duda has an area code alone
    // and Eva a number of blanks.
    addContact({{"nome", "Ana"}, {"telresid", "33334444"}, {"celddd", "81"}, {"telcel", "99998888"}});
    addContact({{"nome", "Bia"}, {"celddd", "12"}, {"telcel", "345"}, {"teltrab", "777"}});
    addContact({{"nome", "Caio"}, {"teltrabddd", "21"}, {"teltrab", "2222"}, {"ramal", "205"}});
    addContact({{"nome", "Duda"}, {"telddd", "11"}});
    addContact({{"nome", "Eva"}, {"telresid", "   "}});
    formContatos& f = openBook();
    activate(f);
    EXPECT_TRUE(ZOrder::isInFront(f.Frame1));
    EXPECT_TRUE(f.Option4->isChecked());
    EXPECT_EQ(f.lbltel->text(), QStringLiteral("33334444"));
    EXPECT_EQ(selected(f), QStringLiteral("Residencial"));
    EXPECT_TRUE(f.cmdDial->isEnabled());

    // Row 1 shows that the mobile number goes before the work one, and row 2 that the extension is
    // left out of the shown number. Row 0 comes last, so dialing must be enabled again after the
    // blank number of row 4.
    struct Case { int row; const char* shown; const char* option; bool dial; };
    const Case cases[] = {
        {1, "12-345", "Celular", true},
        {2, "21-2222", "Trabalho", true},
        {3, "", "", false},      // an area code without a number shows nothing
        {4, "   ", "Residencial", false}, // blanks show, but there is nothing to dial
        {0, "33334444", "Residencial", true},
    };
    for (const Case& c : cases) {
        clickRow(f, c.row);
        EXPECT_EQ(f.lbltel->text(), QString::fromLatin1(c.shown)) << c.row;
        EXPECT_EQ(selected(f), QString::fromLatin1(c.option)) << c.row;
        EXPECT_EQ(f.cmdDial->isEnabled(), c.dial) << c.row;
    }

    // Clicking an option shows its number; an area code alone shows with "-".
    clickRow(f, 3);
    QTest::mouseClick(f.Option3, Qt::LeftButton);
    EXPECT_EQ(f.lbltel->text(), QStringLiteral("11-"));
    EXPECT_TRUE(f.cmdDial->isEnabled());

    // The user's choice stays while the numbers stay the same.
    clickRow(f, 0);
    QTest::mouseClick(f.Option1, Qt::LeftButton);
    EXPECT_EQ(f.lbltel->text(), QStringLiteral("81-99998888"));
    // The refresh reloads the same numbers, so the mobile number chosen by the click must not fall
    // back to the home number.
    f.Data1->refresh();
    EXPECT_EQ(f.lbltel->text(), QStringLiteral("81-99998888"));
    // Each activation chooses again.
    activate(f);
    EXPECT_EQ(f.lbltel->text(), QStringLiteral("33334444"));
}

TEST_F(ContactPhones, WorkTooltipFaxesAndTheSwitch)
{
    addContact({{"nome", "Ana"}, {"ramal", "205"}, {"faxdddTrab", "81"}, {"faxTrab", "3232"}});
    addContact({{"nome", "Bia"}, {"faxdddResid", "11"}, {"faxResid", "4040"}});
    addContact({{"nome", "Caio"}});
    formContatos& f = openBook();
    // The event lives on the stack and is sent twice, which works because sendEvent delivers it at
    // once and takes no ownership.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.Option2, &move);
    EXPECT_EQ(f.Option2->toolTip(), QStringLiteral("Trabalho. Ramal  205"));
    EXPECT_EQ(f.lblfax->text(), QStringLiteral("81-3232"));
    EXPECT_TRUE(f.optFax2->isChecked());

    // The fax frame comes to the front and stays there while moving.
    f.Option5->click();
    EXPECT_TRUE(ZOrder::isInFront(f.Frame3));
    clickRow(f, 1);
    EXPECT_TRUE(ZOrder::isInFront(f.Frame3));
    EXPECT_EQ(f.lblfax->text(), QStringLiteral("11-4040"));
    EXPECT_TRUE(f.optFax1->isChecked());
    // Bia has no work fax, so choosing that option by hand empties the label and does not fall
    // back to the home fax.
    QTest::mouseClick(f.optFax2, Qt::LeftButton);
    EXPECT_TRUE(f.lblfax->text().isEmpty());

    // No fax at all: empty, "Fax Trabalho" selected; no extension: "trabalho".
    clickRow(f, 2);
    EXPECT_TRUE(f.lblfax->text().isEmpty());
    EXPECT_TRUE(f.optFax2->isChecked());
    QApplication::sendEvent(f.Option2, &move);
    EXPECT_EQ(f.Option2->toolTip(), QStringLiteral("trabalho"));

    f.Option4->click();
    EXPECT_TRUE(ZOrder::isInFront(f.Frame1));
    EXPECT_TRUE(f.Option4->isChecked());
}

TEST_F(ContactPhones, DialingHandsOverTheShownNumberAndExplainsEachFailure)
{
    // Area code and number are joined with a dash, so 12 and 345 must reach the dialer as 12-345,
    // just as they are shown.
    addContact({{"nome", "Ana"}, {"telddd", "12"}, {"telresid", "345"}});
    formContatos& f = openBook();
    f.cmdDial->click();
    ASSERT_EQ(dialer.calls().size(), 1);
    const auto call = dialer.calls()[0];
    EXPECT_EQ(call.address, QStringLiteral("12-345"));
    EXPECT_EQ(call.application, QStringLiteral("Contatos"));
    EXPECT_EQ(call.calledParty, QStringLiteral("Corvane"));
    EXPECT_TRUE(call.comment.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The codes -4, -3 and -2 have texts of their own. Both -7 and the positive 1 share the
    // general text, so a result above zero also counts as a failure.
    const QList<QPair<int, QString>> failures {
        {-4, "Este número de telefone não é válido."},
        {-3, "The queue of pending telephony dialing requests is full."},
        {-2, "No telephony dialing application is running and none could be started."},
        {-7, "Unknown error."},
        {1, "Unknown error."},
    };
    for (const auto& [code, text] : failures) {
        // Clearing the messages on each pass lets the count of exactly one hold for every code.
        dialogs.clear();
        dialer.setResult(code);
        f.cmdDial->click();
        ASSERT_EQ(dialogs.messages().size(), 1) << code;
        EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Erro na discagem do número! : ") + text);
        EXPECT_EQ(dialogs.messages()[0].style, Msg::OKOnly);
        EXPECT_EQ(dialogs.messages()[0].title, Dialogs::appTitle());
    }
}
