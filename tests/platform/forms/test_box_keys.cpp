// The question boxes from the keyboard: every answer has its Alt letter.
#include "platform/forms/Dialogs.h"
#include "support/CorvaneFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

// The provider is taken away after the base set-up, so that msgBox puts up a real QMessageBox
// whose buttons can be read and pressed, not a scripted answer.
class BoxKeys : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        Dialogs::setProvider(nullptr);
    }
};

// Once the box is up: notes its buttons' captions, then presses Alt with
// the letter the "Cancelar" button underlines.
void pressCancelLetterWhenShown(QStringList& captions)
{
    // The caller blocks inside the modal box, so this timer has to be started beforehand and runs
    // in the box's own event loop. `captions` is held by reference and must outlive the box.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &captions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QChar letter;
        for (QAbstractButton* b : box->buttons()) {
            captions << b->text();
            if (box->standardButton(b) == QMessageBox::Cancel && b->text().contains(QLatin1Char('&')))
                letter = b->text().at(b->text().indexOf(QLatin1Char('&')) + 1).toLower();
        }
        // With no underlined letter there is nothing to press; closing with -1 lets the test fail
        // on its answer instead of hanging.
        if (letter.isNull()) {
            box->done(-1);
            return;
        }
        // For "&Cancelar" the letter is 'c', two after 'a', so the key is Key_A + 2 = Key_C. The
        // sum holds for a to z.
        QTest::keyClick(box, Qt::Key(Qt::Key_A + (letter.unicode() - 'a')), Qt::AltModifier);
        // Ends a box that ignored the key. The box is the timer's context, so nothing fires once
        // it is destroyed.
        QTimer::singleShot(500, box, [box] { box->done(-1); });
    });
    poll->start(10);
}

} // namespace

TEST_F(BoxKeys, TheCloseQuestionsCancelarHasItsAltLetter)
{
    for (int style : {int(Msg::YesNoCancel), int(Msg::OKCancel), int(Msg::RetryCancel)}) {
        SCOPED_TRACE(style);
        QStringList captions;
        pressCancelLetterWhenShown(captions);
        const int answer = Dialogs::msgBox(Dialogs::BeforeAnyWindow, QStringLiteral("Deseja salvar as alterações?"), style | Msg::Question);
        EXPECT_EQ(answer, Msg::Cancel);
        EXPECT_TRUE(captions.contains(QStringLiteral("&Cancelar"))) << captions.join(QLatin1Char(' ')).toStdString();
        // No two answers share a letter.
        QList<QChar> letters;
        for (const QString& c : std::as_const(captions))
            if (const qsizetype at = c.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < c.size())
                letters << c.at(at + 1).toLower();
        // A set drops duplicates, so the sizes differ as soon as two captions share a letter.
        EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size());
    }
}
