// Links between forms by name: found ones pass quietly, a name that finds
// nothing fails the test that met it and is logged once, and optional
// look-ups stay quiet.
#include "platform/forms/Form.h"
#include "platform/forms/Links.h"
#include "support/CorvaneFixture.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest-spi.h>

namespace {

// `Q_OBJECT` makes the slot callable by name, and since the class is defined in a .cpp file, the
// .moc include at the bottom is needed.
class FinanceLike : public Form {
    Q_OBJECT
public:
    FinanceLike()
    {
        // Look-ups go by this object name, not by the class name.
        setObjectName(QStringLiteral("formContabil"));
        txtBanco = new QLineEdit(this);
        txtBanco->setObjectName(QStringLiteral("txtBanco"));
    }
    QLineEdit* txtBanco;
    int refreshed = 0;
public slots:
    void refreshLists() { ++refreshed; }
};

// Global because a Qt message handler is a plain function and can't capture a local list.
QStringList g_logged;

void collectLinkWarnings(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Messages of other categories are dropped while this handler is installed.
    if (qstrcmp(context.category, "corvane.links") == 0)
        g_logged.append(message);
}

} // namespace

class FormLinks : public CorvaneFixture {};

TEST_F(FormLinks, AWrongNameFailsTheTestThatMetIt)
{
    // Loaded so that the last three cases get past the form and miss on the member or slot; the
    // first misses the form itself.
    Forms::get<FinanceLike>();
    struct Case {
        // Text the failure must contain: the form name alone, then a dot and the member, with "()"
        // added for a call.
        const char* recorded;
        std::function<void()> lookUp;
    };
    const Case cases[] {
        {"formContabill", [] { EXPECT_EQ(Links::form(QStringLiteral("formContabill")), nullptr); }},
        {"formContabil.txtBanko", [] {
             EXPECT_EQ(Links::member<QLineEdit>(*Links::form(QStringLiteral("formContabil")), QStringLiteral("txtBanko")), nullptr);
         }},
        // There, but not of the kind the caller needs.
        {"formContabil.txtBanco", [] {
             EXPECT_EQ(Links::member<Form>(*Links::form(QStringLiteral("formContabil")), QStringLiteral("txtBanco")), nullptr);
         }},
        {"formContabil.refreshList()", [] { EXPECT_FALSE(Links::call(Links::form(QStringLiteral("formContabil")), "refreshList")); }},
    };
    for (const Case& c : cases) {
        c.lookUp();
        // Catches the expected failure so that this test passes. It wants exactly one failure, so
        // each case must leave one record and none from the case before.
        EXPECT_NONFATAL_FAILURE(failOnMissingLinks(), c.recorded);
    }
}

TEST_F(FormLinks, FoundLinksAndOptionalLookUpsRecordNothing)
{
    // Asked before the form exists: an optional miss gives null and must not show up in
    // `takeMissing` at the end.
    EXPECT_EQ(Links::formIfLoaded(QStringLiteral("formContabil")), nullptr);
    auto& finance = Forms::get<FinanceLike>();
    EXPECT_EQ(Links::form(QStringLiteral("FORMCONTABIL")), &finance);
    EXPECT_EQ(Links::formIfLoaded(QStringLiteral("formcontabil")), &finance);
    EXPECT_EQ(Links::member<QLineEdit>(finance, QStringLiteral("TXTBANCO")), finance.txtBanco);
    // A base class of the control's real type is accepted too.
    EXPECT_EQ(Links::member<QWidget>(finance, QStringLiteral("txtbanco")), finance.txtBanco);
    EXPECT_TRUE(Links::call(&finance, "refreshLists"));
    EXPECT_EQ(finance.refreshed, 1);

    EXPECT_TRUE(Links::takeMissing().isEmpty());
}

TEST_F(FormLinks, ARunLogsEachMissingNameOnce)
{
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectLinkWarnings);
    // Neither form is loaded, so all four look-ups miss: two distinct names make two log lines but
    // four records.
    for (const char* name : {"formUm", "formDois", "formUm", "formUm"})
        Links::form(QString::fromLatin1(name));
    // Put back before the checks, so that later messages reach the usual handler again.
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_logged.size(), 2);
    EXPECT_TRUE(g_logged.value(0).contains(QStringLiteral("formUm")));
    EXPECT_TRUE(g_logged.value(1).contains(QStringLiteral("formDois")));
    // Every miss counts for the test, logged or not.
    EXPECT_EQ(Links::takeMissing(), QStringList({"formUm", "formDois", "formUm", "formUm"}));
}

#include "test_links.moc"
