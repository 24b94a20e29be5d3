// The real message box, driven by a timer as a user would answer it: the
// buttons, icon and default button of each style, and what each way of
// answering gives back.
#include "platform/forms/Dialogs.h"
#include "support/CorvaneFixture.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

enum class Press { Enter, Escape, CloseBox };

struct Seen {
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString text;
    QString title;
    bool ignored = false;
};

// Waits for the box to come up, notes what it shows, then answers it.
void answerWhenShown(Press press, Seen& seen)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        seen.buttons = box->standardButtons();
        seen.icon = box->icon();
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.text = box->text();
        seen.title = box->windowTitle();
        switch (press) {
        case Press::Enter: QTest::keyClick(box, Qt::Key_Return); break;
        case Press::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
        case Press::CloseBox: box->close(); break;
        }
        // A key or a close the box ignores leaves it up: ended here, and noted.
        QTimer::singleShot(500, box, [box, &seen] {
            if (box->isVisible()) {
                seen.ignored = true;
                box->done(-1);
            }
        });
    });
    poll->start(10);
}

// The launcher bar at the top, a book below it with one button.
struct BarAndBook {
    explicit BarAndBook(const QString& caption)
        : button(new QPushButton(caption, &book))
    {
        bar.setGeometry(0, 0, 600, 60);
        book.setGeometry(300, 400, 600, 400);
        button->setGeometry(10, 10, 100, 30);
        bar.show();
        book.show();
    }
    QWidget bar;
    QWidget book;
    QPushButton* button;
};

// Once the box is up: hands it to `look`, then closes it with Escape.
void closeBoxWhenShown(std::function<void(QMessageBox*)> look)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look = std::move(look)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        look(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll->start(10);
}

} // namespace

class RealMessageBox : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        Dialogs::setProvider(nullptr);
    }
};

TEST_F(RealMessageBox, ButtonsIconDefaultAndWhatEachAnswerGives)
{
    using SB = QMessageBox;
    struct Case {
        int style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
        int enter;
        int escape;
        int closeBox;
    };
    const Case cases[] {
        {Msg::OKOnly, SB::Ok, SB::NoIcon, SB::Ok, Msg::OK, Msg::OK, Msg::OK},
        {Msg::Critical, SB::Ok, SB::Critical, SB::Ok, Msg::OK, Msg::OK, Msg::OK},
        {Msg::Information, SB::Ok, SB::Information, SB::Ok, Msg::OK, Msg::OK, Msg::OK},
        {Msg::Exclamation, SB::Ok, SB::Warning, SB::Ok, Msg::OK, Msg::OK, Msg::OK},
        {Msg::OKCancel | Msg::Question, SB::Ok | SB::Cancel, SB::Question, SB::Ok, Msg::OK, Msg::Cancel, Msg::Cancel},
        {Msg::YesNo | Msg::Question, SB::Yes | SB::No, SB::Question, SB::Yes, Msg::Yes, Msg::No, Msg::No},
        {Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, SB::Yes | SB::No, SB::Warning, SB::No, Msg::No, Msg::No,
         Msg::No},
        {Msg::YesNoCancel, SB::Yes | SB::No | SB::Cancel, SB::NoIcon, SB::Yes, Msg::Yes, Msg::Cancel, Msg::Cancel},
        {Msg::YesNoCancel | Msg::DefaultButton3, SB::Yes | SB::No | SB::Cancel, SB::NoIcon, SB::Cancel, Msg::Cancel,
         Msg::Cancel, Msg::Cancel},
        {Msg::RetryCancel | Msg::Critical, SB::Retry | SB::Cancel, SB::Critical, SB::Retry, Msg::Retry, Msg::Cancel,
         Msg::Cancel},
        {Msg::AbortRetryIgnore, SB::Abort | SB::Retry | SB::Ignore, SB::NoIcon, SB::Abort, Msg::Abort, Msg::Abort,
         Msg::Abort},
    };
    for (const Case& c : cases) {
        const std::pair<Press, int> presses[] {{Press::Enter, c.enter}, {Press::Escape, c.escape}, {Press::CloseBox, c.closeBox}};
        for (const auto& [press, expected] : presses) {
            Seen seen;
            answerWhenShown(press, seen);
            const int answer = Dialogs::msgBox(Forms::OwnsItself, QStringLiteral("Você quer realmente Excluir este Registro?"), c.style,
                                               QStringLiteral("Excluir Registro"));
            EXPECT_FALSE(seen.ignored) << "style " << c.style << ", way " << int(press);
            EXPECT_EQ(answer, expected) << "style " << c.style << ", way " << int(press);
            EXPECT_EQ(seen.buttons, c.buttons) << "style " << c.style;
            EXPECT_EQ(seen.icon, c.icon) << "style " << c.style;
            EXPECT_EQ(seen.defaultButton, c.defaultButton) << "style " << c.style;
            EXPECT_EQ(seen.text, QStringLiteral("Você quer realmente Excluir este Registro?"));
            EXPECT_EQ(seen.title, QStringLiteral("Excluir Registro"));
        }
    }
}

TEST_F(RealMessageBox, EachButtonGivesItsOwnAnswer)
{
    struct Case {
        int style;
        QMessageBox::StandardButton button;
        int answer;
    };
    const Case cases[] {
        {Msg::OKCancel, QMessageBox::Cancel, Msg::Cancel},
        {Msg::YesNo, QMessageBox::No, Msg::No},
        {Msg::YesNoCancel, QMessageBox::No, Msg::No},
        {Msg::RetryCancel, QMessageBox::Cancel, Msg::Cancel},
        {Msg::AbortRetryIgnore, QMessageBox::Retry, Msg::Retry},
        {Msg::AbortRetryIgnore, QMessageBox::Ignore, Msg::Ignore},
    };
    for (const Case& c : cases) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, button = c.button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->button(button))
                return;
            poll->stop();
            poll->deleteLater();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
        poll->start(10);
        EXPECT_EQ(Dialogs::msgBox(Forms::OwnsItself, QStringLiteral("Escolha"), c.style), c.answer) << "style " << c.style;
    }
}

TEST_F(RealMessageBox, IsCentredOnTheWindowThatAsksNotOnTheOneTheDesktopActivated)
{
    BarAndBook desk(QStringLiteral("Excluir"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk.book));
    QWidget& bar = desk.bar;
    QWidget& book = desk.book;
    QPushButton* remove = desk.button;

    struct Asked {
        QWidget* parent = nullptr;
        QPoint centre;
    };
    QList<Asked> asked;
    auto answerEach = [&asked] {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            asked.append({box->parentWidget(), box->frameGeometry().center()});
            QTest::keyClick(box, Qt::Key_Escape);
        });
        poll->start(10);
    };
    // Two questions in a row, the bar activated before each as the desktop
    // does once a box has gone.
    QObject::connect(remove, &QPushButton::clicked, &book, [&] {
        for (int i = 0; i < 2; ++i) {
            QApplication::setActiveWindow(&bar);
            answerEach();
            Dialogs::msgBox(remove, QStringLiteral("Você quer realmente Excluir este Registro?"), Msg::OKCancel | Msg::Question,
                            QStringLiteral("Excluir Registro"));
        }
    });
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2);
    for (const Asked& a : asked) {
        EXPECT_EQ(a.parent, &book);
        EXPECT_LE((a.centre - book.frameGeometry().center()).manhattanLength(), 4);
    }
}

TEST_F(RealMessageBox, KeysTypedIntoAFileNamesCompleterLeaveTheBoxOnTheBook)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder, so the completer has a name to offer while the path is typed.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("fotos")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("fotos antigas")));
    const QString notPicture = folder.filePath(QStringLiteral("fotos/notas.txt"));
    QFile text(notPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("não é uma imagem");
    text.close();

    BarAndBook desk(QStringLiteral("Foto"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk.book));
    QWidget& bar = desk.bar;
    QWidget& book = desk.book;
    QPushButton* photo = desk.button;

    // The start of a path typed into the name box, its completer list up.
    bool completerSeen = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !name->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        // The completer offers names once the dialog has read the folder.
        auto* files = dialog->findChild<QFileSystemModel*>();
        const bool read = files && QTest::qWaitFor([&] { return files->rowCount(files->index(folder.path())) >= 2; }, 30000);
        EXPECT_TRUE(read);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("fot"));
        completerSeen = QTest::qWaitFor([name] { return name->completer() && name->completer()->popup()->isVisible(); }, 30000);
        if (!completerSeen) {
            dialog->reject();
            return;
        }
        // The next key goes to the list, as a real one does while it is up.
        QWidget* list = name->completer()->popup();
        QTest::keyClick(list, Qt::Key_O);
        EXPECT_EQ(name->text(), QStringLiteral("foto"));
        // What the keys did in the list is what this is about; the whole
        // path is then typed in and taken as Enter takes it. The list goes
        // first, so none of its late updates can change the name.
        list->hide();
        name->setText(notPicture);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start(10);

    QWidget* parent = nullptr;
    QString chosen;
    QObject::connect(photo, &QPushButton::clicked, &book, [&] {
        chosen = Dialogs::openFile(photo, {QStringLiteral("Foto"), QStringLiteral("Todos os arquivos (*)"), folder.path(), {}});
        QApplication::setActiveWindow(&bar); // as the desktop does once the dialog has gone
        closeBoxWhenShown([&parent](QMessageBox* box) { parent = box->parentWidget(); });
        Dialogs::msgBox(photo, QStringLiteral("O arquivo escolhido não é uma imagem."), Msg::Exclamation);
    });
    QTest::mouseClick(photo, Qt::LeftButton);
    EXPECT_TRUE(completerSeen);
    EXPECT_EQ(chosen, notPicture);
    EXPECT_EQ(parent, &book);
}

TEST_F(RealMessageBox, HasATitleAndACloseButtonOnly)
{
    Qt::WindowFlags flags;
    closeBoxWhenShown([&flags](QMessageBox* box) { flags = box->windowFlags(); });
    Dialogs::msgBox(Forms::OwnsItself, QStringLiteral("Data Inválida"), Msg::Information);
    // Without the customise hint a desktop adds every button it knows.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}
