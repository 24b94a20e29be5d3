#include "platform/forms/Form.h"
#include "platform/services/Help.h"
#include "support/CorvaneFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

namespace {
class formAjudado : public Form {
public:
    formAjudado()
    {
        setObjectName(QStringLiteral("formAjudado"));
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

TEST_F(HelpTest, F1InAFieldOpensTheTopicOfItsWindow)
{
    auto& f = Forms::get<formAjudado>();
    f.showModeless(Form::OwnsItself);
    QTest::keyClick(f.field, Qt::Key_F1);
    auto* browser = qobject_cast<QTextBrowser*>(Help::window());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->source().toLocalFile().endsWith(QStringLiteral("help/2.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Agenda")));
}

TEST_F(HelpTest, MissingTopicShowsNothing)
{
    EXPECT_FALSE(Help::showTopic(9));
    EXPECT_EQ(Help::window(), nullptr);
}
