// Single instance, the window directory, starting programs, automation and
// host members, with real processes.
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"
#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/StartProgram.h"
#include "platform/ipc/WindowDirectory.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QCloseEvent>
#include <QWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

class CaptionForm : public Form {
public:
    int unloads = 0;

protected:
    void Form_Unload(bool&) override { ++unloads; }
};

// A window that asks before it closes, and is told to stay.
class AskingForm : public Form {
public:
    int asked = 0;

protected:
    void Form_QueryUnload(bool& cancel, int) override
    {
        ++asked;
        cancel = true;
    }
};

// The window system's close box: a close event to the native window, which
// hands the form a spontaneous one, as a click on the title bar's button does.
void sendCloseBox(QWidget& window)
{
    ASSERT_NE(window.windowHandle(), nullptr);
    QCloseEvent close;
    QCoreApplication::sendEvent(window.windowHandle(), &close);
}

// A window whose close asks a question in a real modal box, and is told to
// stay; a request may arrive while the question is open.
class QuestionForm : public Form {
public:
    int asked = 0;
    std::function<void()> duringQuestion;

protected:
    void Form_QueryUnload(bool& cancel, int) override
    {
        ++asked;
        QMessageBox question(QMessageBox::Question, caption(), QStringLiteral("Deseja salvar as alterações?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        question.setWindowModality(Qt::ApplicationModal);
        // The request comes first, then the user answers "Cancelar".
        QTimer::singleShot(0, &question, [this] {
            if (duringQuestion)
                duringQuestion();
        });
        QTimer::singleShot(0, &question, [&question] { question.done(QMessageBox::Cancel); });
        cancel = question.exec() == QMessageBox::Cancel;
    }
};

class HostLike : public Form {
public:
    HostLike()
    {
        setCaption(QStringLiteral("Agenda Corvane"));
        auto* status = new QLineEdit(QStringLiteral("Agenda"), this);
        status->setObjectName(QStringLiteral("txtStatus"));
        auto* nick = new QLabel(QStringLiteral("Férias"), this);
        nick->setObjectName(QStringLiteral("lblNick"));
        auto* hour = new QLineEdit(QStringLiteral("14:30"), this);
        hour->setObjectName(QStringLiteral("txthora"));
        auto* secret = new QLineEdit(QStringLiteral("segredo"), this);
        secret->setObjectName(QStringLiteral("txtSenha"));
    }
};

// A window whose load waits, as a load that asks another program does; a
// close request that comes meanwhile must find the load finished.
class WaitingLoad : public Form {
public:
    static inline bool s_closedWhileLoading = false;
    static inline std::function<void()> s_duringLoad;

    WaitingLoad() { setCaption(QStringLiteral("Vezevu")); }

protected:
    void Form_Load() override
    {
        QPointer<WaitingLoad> self(this);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [] { s_duringLoad(); });
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        s_closedWhileLoading = !self || self->isUnloading();
    }
};

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class IpcProcesses : public IpcFixture {};

TEST_F(IpcProcesses, SecondInstanceIsDetectedUntilTheFirstDies)
{
    QString line;
    QProcess* first = startHelper({"single", "Corvane"}, &line);
    ASSERT_TRUE(first);
    ASSERT_EQ(line, QStringLiteral("first"));

    QProcess* second = startHelper({"single", "corvane"}, &line);
    ASSERT_TRUE(second);
    EXPECT_EQ(line, QStringLiteral("running"));
    ASSERT_TRUE(ended(*second, 30000));
    EXPECT_EQ(second->exitCode(), 3);
    EXPECT_TRUE(SingleInstance::anotherIsRunning(QStringLiteral("Corvane")));

    // A crash frees the lock.
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(ended(*first, 30000));
    EXPECT_FALSE(SingleInstance::anotherIsRunning(QStringLiteral("Corvane")));
    // Now this process holds it, and asking again here does not count as another.
    EXPECT_FALSE(SingleInstance::anotherIsRunning(QStringLiteral("Corvane")));
    QProcess* third = startHelper({"single", "Corvane"}, &line);
    ASSERT_TRUE(third);
    EXPECT_EQ(line, QStringLiteral("running"));
}

TEST_F(IpcProcesses, ASecondInstanceBringsTheFirstForward)
{
    ASSERT_FALSE(SingleInstance::anotherIsRunning(QStringLiteral("Salmos")));
    auto& reader = Forms::get<CaptionForm>();
    reader.setCaption(QStringLiteral("Salmos"));
    reader.showMinimized();

    QString line;
    ASSERT_TRUE(startHelper({"single", "Salmos", "forward"}, &line));
    EXPECT_EQ(line, QStringLiteral("forwarded"));
    EXPECT_FALSE(reader.isMinimized());
}

TEST_F(IpcProcesses, PostCloseToCaptionClosesTheFirstMatchOnly)
{
    const QString logA = file(QStringLiteral("a.log"));
    const QString logB = file(QStringLiteral("b.log"));
    QString line;
    QProcess* a = startHelper({"windows", logA, "Vezevu", "Zavadeviv"}, &line);
    ASSERT_EQ(line, QStringLiteral("ready"));
    QProcess* b = startHelper({"windows", logB, "vezevu", "Calculadora"}, &line);
    ASSERT_EQ(line, QStringLiteral("ready"));
    auto& own = Forms::get<CaptionForm>();
    own.setCaption(QStringLiteral("Agenda Corvane"));
    own.showModeless(Forms::OwnsItself);

    QStringList before = otherCaptions();
    before.sort();
    EXPECT_EQ(before, QStringList({"Calculadora", "Vezevu", "Zavadeviv", "vezevu"}));

    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("VEZEVU")));
    ASSERT_TRUE(waitFor([&] { return otherCaptions().size() == 3; }));
    // The process with the lower id is asked first.
    const bool aFirst = a->processId() < b->processId();
    EXPECT_EQ(readAll(aFirst ? logA : logB), aFirst ? QStringLiteral("unload:Vezevu\n") : QStringLiteral("unload:vezevu\n"));
    EXPECT_EQ(readAll(aFirst ? logB : logA), QString());
    EXPECT_EQ(otherCaptions().filter(QRegularExpression(QStringLiteral("^vezevu$"), QRegularExpression::CaseInsensitiveOption)).size(), 1);

    EXPECT_FALSE(Ipc::postCloseToCaption(QStringLiteral("Nenhuma")));
    EXPECT_FALSE(Ipc::postCloseToCaption(QStringLiteral("Vezev")));

    // This process's own windows are asked first, and close through their unload.
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("agenda corvane")));
    QPointer<CaptionForm> ownGuard(&own);
    ASSERT_TRUE(waitFor([&] { return ownGuard.isNull() || ownGuard->isUnloading(); }));
    EXPECT_EQ(otherCaptions().size(), 3);

    // A process whose last window closes ends, and its socket goes with it.
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("Calculadora")));
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("vezevu")));
    EXPECT_TRUE(waitFor([&] { return otherProcesses().size() == 1; }));
}

TEST_F(IpcProcesses, PostCloseToCaptionAddressesOnlyTheFirstWindowOfAProcess)
{
    const QString log = file(QStringLiteral("a.log"));
    QString line;
    ASSERT_TRUE(startHelper({"windows", log, "Salmos", "SALMOS", "Album"}, &line));
    ASSERT_EQ(line, QStringLiteral("ready"));

    // Which of the two goes is the process's choice; only one of them does.
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("salmos")));
    ASSERT_TRUE(waitFor([] { return otherCaptions().size() < 3; }));
    const QStringList left = otherCaptions();
    EXPECT_EQ(left.size(), 2);
    EXPECT_TRUE(left.contains(QStringLiteral("Album")));
    const QString closed = left.contains(QStringLiteral("Salmos")) ? QStringLiteral("SALMOS") : QStringLiteral("Salmos");
    EXPECT_EQ(readAll(log), QStringLiteral("unload:") + closed + QLatin1Char('\n'));
}

// The first window closed by the window system, the last by its own
// "Fechar" button (an unload, not the window system's close): the process
// ends all the same, and a later start is not stopped by a process with no window.
TEST_F(IpcProcesses, AProcessEndsWhenItsLastWindowGoesByItsOwnButton)
{
    const QString log = file(QStringLiteral("a.log"));
    QString line;
    QProcess* helper = startHelper({"fechar", log, "Corvane", "Agenda Corvane"}, &line);
    ASSERT_EQ(line, QStringLiteral("ready"));
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("Corvane")));
    EXPECT_TRUE(ended(*helper, 10000));
    EXPECT_EQ(helper->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper->exitCode(), 0);
    EXPECT_EQ(readAll(log), QStringLiteral("unload:Corvane\nunload:Agenda Corvane\n"));
}

TEST_F(IpcProcesses, PostCloseToCaptionDoesNotWaitForTheWindowToClose)
{
    // The window's unload waits for an answer that never comes.
    const QString log = file(QStringLiteral("a.log"));
    QString line;
    ASSERT_TRUE(startHelper({"asking", log, "Vezevu"}, &line));
    ASSERT_EQ(line, QStringLiteral("ready"));
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("vezevu")));
    EXPECT_TRUE(waitFor([&] { return readAll(log) == QStringLiteral("unload:Vezevu\n"); }));
}

TEST_F(IpcProcesses, ACloseRequestWaitsForALoadAndForAModalBox)
{
    // During the load's wait.
    WaitingLoad::s_closedWhileLoading = false;
    bool taken = false;
    WaitingLoad::s_duringLoad = [&] { taken = Ipc::postCloseLocal(QStringLiteral("vezevu")); };
    Forms::get<WaitingLoad>();
    EXPECT_TRUE(taken);
    EXPECT_FALSE(WaitingLoad::s_closedWhileLoading);
    EXPECT_TRUE(waitFor([] { return Forms::loaded<WaitingLoad>() == nullptr; }));

    // Behind a modal box of the window: after the box, not under it.
    auto& window = Forms::get<CaptionForm>();
    window.setCaption(QStringLiteral("Zavadeviv"));
    window.show();
    QPointer<QDialog> box = new QDialog(&window);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    ASSERT_EQ(QApplication::activeModalWidget(), box.data());
    EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Zavadeviv")));
    QTest::qWait(300);
    EXPECT_EQ(window.unloads, 0);
    box->hide();
    EXPECT_TRUE(waitFor([] { return Forms::loaded<CaptionForm>() == nullptr; }));

    // A close request for the modal window itself is not held back by it.
    auto& modal = Forms::get<CaptionForm>();
    modal.setCaption(QStringLiteral("Calculadora"));
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Calculadora")));
    EXPECT_TRUE(waitFor([] { return Forms::loaded<CaptionForm>() == nullptr; }));
}

TEST_F(IpcProcesses, TwoCloseRequestsAtOnceAskTheWindowOnce)
{
    auto& window = Forms::get<AskingForm>();
    window.setCaption(QStringLiteral("Vezevu"));
    window.show();
    EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Vezevu")));
    EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Vezevu")));
    EXPECT_TRUE(waitFor([&] { return window.asked > 0; }));
    QTest::qWait(300);
    EXPECT_EQ(window.asked, 1);
    EXPECT_EQ(Forms::loaded<AskingForm>(), &window);
    delete &window;
}

// A start-up warning under the program's title comes before the program's
// window: a close request then neither answers the box nor is lost. The box
// keeps its own answer, and the window that comes after it closes.
TEST_F(IpcProcesses, ACloseRequestWaitsForAStartUpBoxAndThenClosesTheWindow)
{
    Ipc::setComingWindowTitle(QStringLiteral("Vezevu"));
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Vezevu"),
                                                QStringLiteral("A pasta do programa pode ser alterada por outros usuários."));
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    ASSERT_EQ(QApplication::activeModalWidget(), box.data());

    EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("vezevu")));
    // A second request meanwhile adds no second close.
    EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Vezevu")));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->result(), 0);
    EXPECT_EQ(Forms::pendingCloses(), 2);

    // The user answers; the program goes on to load its window.
    box->done(QMessageBox::Ok);
    auto& window = Forms::get<CaptionForm>();
    window.setCaption(QStringLiteral("Diário de Fulano"));
    window.setProperty("applicationTitle", QStringLiteral("Vezevu"));
    window.show();
    EXPECT_EQ(box->result(), int(QMessageBox::Ok));
    QPointer<CaptionForm> guard(&window);
    ASSERT_TRUE(waitFor([&] { return guard.isNull() || guard->isUnloading(); }));
    EXPECT_TRUE(waitFor([] { return Forms::pendingCloses() == 0; }));
    delete box.data();

    Ipc::setComingWindowTitle({});
}

// A box whose caption no window of the program will carry (the bar's
// start-up warning under "Corvane", the bar's own caption being empty): the
// request would close nothing, so it is not answered as done, and the box is
// left to its user.
TEST_F(IpcProcesses, ACloseRequestForABoxAloneIsRefused)
{
    for (const char* title : {"Corvane", "Calculadora"}) {
        QMessageBox lone(QMessageBox::Information, QString::fromLatin1(title), QStringLiteral("Aviso"));
        lone.setWindowModality(Qt::ApplicationModal);
        lone.show();
        EXPECT_FALSE(Ipc::postCloseLocal(QString::fromLatin1(title))) << title;
        EXPECT_EQ(Forms::pendingCloses(), 0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(lone.isVisible());
        lone.hide();
    }
}

// The window system's close box while closes are held (a load, a call to
// another program, a redraw that yields) closes the window after the hold.
TEST_F(IpcProcesses, TheCloseBoxWhileClosesAreHeldClosesTheWindowAfterTheHold)
{
    auto& window = Forms::get<CaptionForm>();
    window.setCaption(QStringLiteral("Zavadeviv"));
    window.show();
    QPointer<CaptionForm> guard(&window);
    {
        Forms::CloseHold hold;
        sendCloseBox(window);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(guard);
        EXPECT_EQ(window.unloads, 0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(Forms::pendingCloses(), 1);
    }
    EXPECT_TRUE(waitFor([&] { return guard.isNull() || guard->isUnloading(); }));
    EXPECT_EQ(Forms::pendingCloses(), 0);
}

// A request that comes while the window's close question is open is for a
// window already closing: it is dropped, and the user who chose to stay is
// not asked again.
TEST_F(IpcProcesses, ACloseRequestDuringTheCloseQuestionAsksNothingMore)
{
    struct Case {
        const char* name;
        bool spontaneous;   // the first close: the window system's close box, or a request
    };
    const Case cases[] = {{"close box", true}, {"request", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& window = Forms::get<QuestionForm>();
        window.setCaption(QStringLiteral("Vezevu"));
        window.show();
        window.duringQuestion = [] { EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Vezevu"))); };
        if (c.spontaneous) {
            sendCloseBox(window);
        } else {
            EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Vezevu")));
        }
        ASSERT_TRUE(waitFor([&] { return window.asked > 0 && Forms::pendingCloses() == 0; }));
        EXPECT_EQ(window.asked, 1);
        EXPECT_EQ(Forms::loaded<QuestionForm>(), &window);
        delete &window;
    }
}

TEST_F(IpcProcesses, SocketsOfEndedProcessesAreSkippedAndRemoved)
{
    QString line;
    QProcess* a = startHelper({"windows", file("a.log"), "Vezevu"}, &line);
    ASSERT_EQ(line, QStringLiteral("ready"));
    const QString stale = Ipc::path(Ipc::endpointName(a->processId()));
    ::kill(pid_t(a->processId()), SIGKILL);
    ASSERT_TRUE(ended(*a, 30000));
    ASSERT_TRUE(QFile::exists(stale));

    EXPECT_FALSE(Ipc::postCloseToCaption(QStringLiteral("Vezevu")));
    EXPECT_FALSE(QFile::exists(stale));
}

TEST_F(IpcProcesses, StartProgramPassesArgumentsWithoutAShell)
{
    ASSERT_TRUE(installHelper(QStringLiteral("diario")));
    const QString report = file(QStringLiteral("report.txt"));
    struct Case {
        Ipc::WindowMode mode;
        const char* expected;
    };
    for (const Case& c : {Case {Ipc::WindowMode::MinimizedFocus, "minimized"}, Case {Ipc::WindowMode::Normal, "normal"}}) {
        QFile::remove(report);
        QString error;
        // Letter case of the name is ignored, as on the original file system.
        ASSERT_TRUE(Ipc::startProgram(QStringLiteral("Diario"), c.mode,
                                      {"report", report, "a b", "$(touch x); echo", "*"}, &error))
            << error.toStdString();
        ASSERT_TRUE(waitFor([&] { return readAll(report).contains(QStringLiteral("arg=*")); }));
        const QStringList lines = readAll(report).split(QLatin1Char('\n'));
        EXPECT_EQ(lines, QStringList({"folder=" + folder(), "cwd=" + folder(), QStringLiteral("mode=") + c.expected,
                                      "env-after=", "arg=a b", "arg=$(touch x); echo", "arg=*"}));
    }
    EXPECT_FALSE(QFile::exists(file("x")));

    QString error;
    EXPECT_FALSE(Ipc::startProgram(QStringLiteral("portfolio"), Ipc::WindowMode::MinimizedFocus, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("portfolio")));
    EXPECT_FALSE(Ipc::startProgram(QStringLiteral("../diario"), Ipc::WindowMode::Normal));
}

TEST_F(IpcProcesses, APluginServesIdentifyAndEndsWhenReleased)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPAlfa")));
    QString error;
    {
        // The identifier in other letter case names the same class.
        auto object = Ipc::AutomationObject::create(QStringLiteral("crpalfa.CLSPLUGININTERFACE"), &error);
        ASSERT_TRUE(object) << error.toStdString();
        EXPECT_EQ(object->identify(&error), QStringLiteral("Ação Alfa"));
        // A second object is served by the same process.
        auto second = Ipc::AutomationObject::create(QStringLiteral("CrPAlfa.clsPluginInterface"), &error);
        ASSERT_TRUE(second);
        EXPECT_EQ(otherProcesses().size(), 1);
        second.reset();
        QTest::qWait(300);
        EXPECT_TRUE(isServed(QStringLiteral("CrPAlfa.clsPluginInterface")));
    }
    EXPECT_TRUE(waitFor([] { return !isServed(QStringLiteral("CrPAlfa.clsPluginInterface")); }));
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
}

TEST_F(IpcProcesses, CreateFailsClearlyAndBounded)
{
    ASSERT_TRUE(writeFile(QStringLiteral("CrPTexto"), "só texto\n", false));
    ASSERT_TRUE(writeFile(QStringLiteral("CrPSai"), "#!/bin/sh\nexit 0\n", true));
    ASSERT_TRUE(writeFile(QStringLiteral("CrPMudo"), "#!/bin/sh\necho $$ > \"$CORVANE_FOLDER/mudo.pid\"\nexec sleep 30\n", true));
    Ipc::AutomationObject::setStartTimeout(700);
    struct Case {
        const char* progId;
        const char* reason;
    };
    const Case cases[] {
        {"CrPNada.clsPluginInterface", "não existe"},
        {"CrPTexto.clsPluginInterface", "não é um programa"},
        {"CrPSai.clsPluginInterface", "terminou sem atender"},
        {"CrPMudo.clsPluginInterface", "não respondeu em 1 segundo"},
        {"CrPAlfa", "identificador inválido"},
        {"../CrPAlfa.clsPluginInterface", "identificador inválido"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(Ipc::AutomationObject::create(QString::fromUtf8(c.progId), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível criar o objeto ") + QString::fromUtf8(c.progId)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    Ipc::AutomationObject::setStartTimeout(10000);
    // The silent program started for the object is not left running.
    const qint64 silent = readAll(file(QStringLiteral("mudo.pid"))).trimmed().toLongLong();
    ASSERT_GT(silent, 0);
    EXPECT_TRUE(waitFor([silent] { return !Ipc::processAlive(silent); }));
}

TEST_F(IpcProcesses, HostMembersAreReadLiveByNameAndOnlyThose)
{
    auto& host = Forms::get<HostLike>();
    const QString token = Ipc::exposeForm(host);
    EXPECT_EQ(Ipc::exposeForm(host), token);
    Ipc::HostForm proxy(Ipc::endpointName(), token);
    QString error;
    EXPECT_EQ(proxy.caption(&error), QStringLiteral("Agenda Corvane"));
    EXPECT_EQ(proxy.read(QStringLiteral("TXTSTATUS"), &error), QStringLiteral("Agenda"));
    EXPECT_EQ(proxy.read(QStringLiteral("lblnick"), &error), QStringLiteral("Férias"));
    // The daily cycle asks for "txtHora"; the agenda names it txthora.
    EXPECT_EQ(proxy.read(QStringLiteral("txtHora"), &error), QStringLiteral("14:30"));
    host.findChild<QLineEdit*>(QStringLiteral("txtStatus"))->setText(QStringLiteral("Agora"));
    EXPECT_EQ(proxy.read(QStringLiteral("txtStatus"), &error), QStringLiteral("Agora"));

    EXPECT_FALSE(proxy.read(QStringLiteral("txtSenha"), &error));
    EXPECT_EQ(error, QStringLiteral("O formulário hospedeiro não oferece o membro \"txtSenha\"."));
    EXPECT_FALSE(proxy.read(QStringLiteral("lbldata"), &error));
    EXPECT_EQ(error, QStringLiteral("O formulário hospedeiro não tem o membro \"lbldata\"."));
    // The host itself refuses other members, whatever a plug-in sends.
    std::unique_ptr<Ipc::Channel> raw(Ipc::Channel::open(Ipc::endpointName()));
    ASSERT_TRUE(raw);
    EXPECT_FALSE(raw->call({{"op", "member"}, {"form", token}, {"name", "txtSenha"}}, 5000, &error));
    EXPECT_EQ(error, QStringLiteral("O formulário hospedeiro não oferece o membro \"txtSenha\"."));

    host.unload();
    EXPECT_FALSE(proxy.read(QStringLiteral("txtStatus"), &error));
    EXPECT_EQ(error, QStringLiteral("O formulário hospedeiro foi fechado."));

    Ipc::HostForm forged(QStringLiteral("../proc-1"), QStringLiteral("x"));
    EXPECT_FALSE(forged.caption(&error));
    Ipc::HostForm gone(Ipc::endpointName(999999999), QStringLiteral("x"));
    EXPECT_FALSE(gone.caption(&error));
    EXPECT_EQ(error, QStringLiteral("O programa hospedeiro não está mais em execução."));
}

// Every program goes through the same start: an English or bare session still
// gets the toolkit's buttons and menus in Portuguese.
TEST_F(IpcProcesses, TheToolkitSpeaksPortugueseWhateverTheSessionLanguage)
{
    for (const char* language : {"C.UTF-8", "en_US.UTF-8"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QLatin1String(language));
        env.insert(QStringLiteral("LC_ALL"), QLatin1String(language));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(helperPath(), {QStringLiteral("question")});
        ASSERT_TRUE(p.waitForFinished(20000)) << language;
        QMap<QString, QStringList> seen;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QString text = QString::fromUtf8(line);
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            if (eq > 0)
                seen[text.left(eq)] = text.mid(eq + 1).split(QLatin1Char('|'));
        }
        EXPECT_THAT(seen.value(QStringLiteral("buttons")), ::testing::UnorderedElementsAre("OK", "&Cancelar")) << language;
        EXPECT_EQ(seen.value(QStringLiteral("answer")), QStringList{QStringLiteral("cancel")}) << language;
        const QStringList menu = seen.value(QStringLiteral("menu"));
        for (const char* entry : {"&Desfazer", "&Copiar", "Selecionar tudo"})
            EXPECT_TRUE(menu.contains(QString::fromUtf8(entry))) << language << ": " << menu.join(' ').toStdString();
    }
}
