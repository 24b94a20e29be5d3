/*
 * Presses F1 in a form's field and follows the help window through opening, Escape, reopening and
 * the unloading of its form. The fixture writes one topic page, sets the help file and installs
 * the F1 handler, which has to be in place before a key is pressed.
 */
#include "platform/forms/Form.h"
#include "platform/forms/Owners.h"
#include "platform/services/Help.h"
#include "support/CorvaneFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>

namespace {
class formAjudado : public Form {
public:
    formAjudado()
    {
        setObjectName(QStringLiteral("formAjudado"));
        // Matches help/2.html, the page the fixture writes.
        setHelpContextId(2);
        field = new QLineEdit(this);
    }
    QLineEdit* field;
};

class HelpTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        QDir(folder()).mkdir(QStringLiteral("help"));
        QFile topic(file(QStringLiteral("help/2.html")));
        ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
        topic.write("<html><body><h2>Agenda</h2></body></html>");
        topic.close();
        // Only the topic page is written here, not this file; the page is found in the help folder
        // beside it.
        Help::setHelpFile(file(QStringLiteral("Corvane.hlp")));
        Help::installF1Handler();
    }
    void TearDown() override
    {
        if (Help::window())
            Help::window()->close();
        CorvaneFixture::TearDown();
    }
};
} // namespace

// The help window opens over the window whose F1 opened it, is closed by
// Escape, and goes with that window.
TEST_F(HelpTest, F1InAFieldOpensTheTopicOverItsWindow)
{
    auto& f = Forms::get<formAjudado>();
    f.showModeless(Forms::OwnsItself);
    QTest::keyClick(f.field, Qt::Key_F1);
    QTextBrowser* text = Help::text();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->source().toLocalFile().endsWith(QStringLiteral("help/2.html")));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Agenda")));
    EXPECT_EQ(Forms::ownerOf(Help::window()), &f);

    QTest::keyClick(text, Qt::Key_Escape);
    // Closing may hide the window or delete it, and either will do.
    EXPECT_TRUE(!Help::window() || !Help::window()->isVisible());

    QTest::keyClick(f.field, Qt::Key_F1);
    // A QPointer turns null when its widget is deleted, so it can still be tested after the form
    // is unloaded.
    QPointer<QWidget> help = Help::window();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(Forms::ownerOf(help), &f);
    ASSERT_TRUE(f.unload());
    EXPECT_TRUE(!help || !help->isVisible());
    // Deletion by deleteLater waits for an event loop that the test never returns to, so it is
    // carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Help::window(), nullptr);
}

TEST_F(HelpTest, MissingTopicShowsNothing)
{
    auto& f = Forms::get<formAjudado>();
    EXPECT_FALSE(Help::showTopic(9, f));
    EXPECT_EQ(Help::window(), nullptr);
}
