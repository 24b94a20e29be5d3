#include "cipher/frmDecipher.h"
#include "support/CorvaneFixture.h"

#include <QTextEdit>

namespace {
class frmDecipherTest : public CorvaneFixture {};
}

TEST_F(frmDecipherTest, ShowsTheTextFillingItsWindow)
{
    frmDecipher& viewer = Forms::get<frmDecipher>();
    EXPECT_EQ(viewer.caption(), QStringLiteral("Decifrador"));
    EXPECT_EQ(viewer.size(), QSize(484, 188));
    EXPECT_EQ(viewer.Text1->geometry(), viewer.rect());
    EXPECT_EQ(viewer.control(QStringLiteral("text1")), viewer.Text1);
    EXPECT_EQ(viewer.control(QStringLiteral("Text2")), viewer.Text2);

    // How the agenda hands over an appointment: subject, an empty line, details.
    viewer.Text1->setPlainText(QString::fromUtf16(u"Consulta\r\n\r\nLevar exames\r\nDr. Álvaro"));
    viewer.showModeless(Forms::OwnsItself);
    EXPECT_EQ(viewer.Text1->toPlainText(), QString::fromUtf16(u"Consulta\n\nLevar exames\nDr. Álvaro"));

    // The boxes keep their proportions when the window is resized.
    viewer.resize(968, 376);
    EXPECT_EQ(viewer.Text1->geometry(), viewer.rect());
    EXPECT_EQ(viewer.Text2->geometry(), QRect(356, 106, 216, 112));
    viewer.resize(484, 188);
    EXPECT_EQ(viewer.Text2->geometry(), QRect(178, 53, 108, 56));

    // One viewer: the next text replaces the last one.
    EXPECT_EQ(&Forms::get<frmDecipher>(), &viewer);
}
