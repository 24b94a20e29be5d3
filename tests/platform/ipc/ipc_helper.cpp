// A stand-in suite process for the tests, chosen by its name or first argument:
//   CrP<Name>                     a plug-in serving CrP<Name>.clsPluginInterface
//   windows <log> <caption>...    shows one form per caption; logs each unload
//   asking <log> <caption>...     the same, each unload then waits like an unanswered question box
//   fechar <log> <first> <last>   two forms; once the first is closed, the last presses its own
//                                 "Fechar", which unloads it as a book's button does
//   single <program> [forward]    claims the program's single instance
//   limited <n> <caption>         shows one form, then may open only n descriptors more
//   report <file> <argument>...   writes how it was started, then ends
//   bare                          ends as soon as its application object stands
//   question                      asks the suite's delete question; prints the box's
//                                 buttons and a text box's menu, answers by the cancel button
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/PluginServer.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/StartProgram.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class LoggedForm : public Form {
public:
    LoggedForm(const QString& caption, const QString& log, bool asks = false)
        : m_log(log)
        , m_asks(asks)
    {
        // Each stands for a program's own window, belonging to no other.
        setMainWindow(true);
        setCaption(caption);
    }

protected:
    void Form_Unload(bool&) override
    {
        QFile file(m_log);
        if (file.open(QIODevice::Append))
            file.write("unload:" + caption().toUtf8() + '\n');
        file.close();
        if (m_asks) {
            QEventLoop unanswered;
            unanswered.exec();
        }
    }

private:
    QString m_log;
    bool m_asks;
};

// The test plug-in's window: its caption shows what it last read of its host,
// so a test sees it through the window directory.
class PluginWindow : public Form {
public:
    Ipc::HostRef objHost;
    QString name;

    PluginWindow()
    {
        connect(&m_poll, &QTimer::timeout, this, &PluginWindow::readHost);
        m_poll.start(100);
    }

    void readHost()
    {
        if (!objHost || m_reading)
            return;
        m_reading = true;
        showHost(*objHost);
        m_reading = false;
    }

    void showHost(Ipc::HostForm& host)
    {
        QString why;
        const auto caption = host.caption(&why);
        const auto status = caption ? host.read(QStringLiteral("TXTSTATUS"), &why) : std::nullopt;
        if (caption && status)
            setCaption(QStringLiteral("%1: %2/%3").arg(name, *caption, *status));
        else
            setCaption(QStringLiteral("%1: erro: %2").arg(name, why));
    }

private:
    QTimer m_poll;
    bool m_reading = false;
};

class TestPlugin : public PluginClassFor<PluginWindow> {
public:
    explicit TestPlugin(const QString& name)
        : m_name(name)
    {
    }
    QString Identify() override { return QStringLiteral("Ação %1").arg(m_name); }

protected:
    QString extraStep(Form& main, Ipc::HostForm& host) override
    {
        auto& window = static_cast<PluginWindow&>(main);
        window.name = m_name;
        if (m_name.startsWith(QLatin1String("Err"), Qt::CaseInsensitive)) {
            // What this step finds tells whether the window was shown before it
            // and whether a failed run kept its host.
            window.setCaption(QStringLiteral("Janela %1: %2, %3")
                                  .arg(m_name, window.isVisible() ? QStringLiteral("visível") : QStringLiteral("oculta"),
                                       window.objHost ? QStringLiteral("com hospedeiro") : QStringLiteral("sem hospedeiro")));
            return QStringLiteral("Falha de teste em %1").arg(m_name);
        }
        window.showHost(host);
        return {};
    }

private:
    QString m_name;
};

int report(const QStringList& args)
{
    QFile file(args.value(2));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QStringList lines;
    lines << QStringLiteral("folder=") + Paths::programFolder();
    lines << QStringLiteral("cwd=") + QDir::currentPath();
    lines << QStringLiteral("mode=")
                 + (Ipc::startWindowMode() == Ipc::WindowMode::MinimizedFocus ? QStringLiteral("minimized")
                                                                             : QStringLiteral("normal"));
    lines << QStringLiteral("env-after=") + qEnvironmentVariable("CORVANE_WINDOW");
    for (const QString& a : args.mid(3))
        lines << QStringLiteral("arg=") + a;
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return 0;
}

// What the user reads on the question's buttons and on a text box's menu.
int question()
{
    QLineEdit edit;
    QStringList entries;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            entries << a->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    say(("menu=" + entries.join(QLatin1Char('|'))).toUtf8().constData());

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        QStringList captions;
        QAbstractButton* cancel = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            captions << b->text();
            if (box->buttonRole(b) == QMessageBox::RejectRole)
                cancel = b;
        }
        say(("buttons=" + captions.join(QLatin1Char('|'))).toUtf8().constData());
        if (cancel)
            cancel->click();
        else
            box->done(-1);
    });
    poll.start(20);
    const int answer = Dialogs::msgBox(Forms::OwnsItself, QStringLiteral("Você quer realmente Excluir este Registro?"),
                                       Msg::OKCancel | Msg::Question, QStringLiteral("Excluir Registro"));
    say(answer == Msg::Cancel ? "answer=cancel" : "answer=other");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("bare"))
        return 0;
    const QString self = QFileInfo(args.value(0)).fileName();
    if (self.startsWith(QLatin1String("CrP"), Qt::CaseInsensitive)) {
        setupApplication(app, self);
        TestPlugin plugin(self.mid(3));
        return PluginServer::exec(app, plugin);
    }
    setupApplication(app, QStringLiteral("helper"));
    const QString mode = args.value(1);
    if (mode == QLatin1String("report"))
        return report(args);
    if (mode == QLatin1String("question"))
        return question();
    if (!Ipc::serveProcess(QStringLiteral("helper-") + mode))
        return 2;
    if (mode == QLatin1String("windows") || mode == QLatin1String("asking")) {
        for (const QString& caption : args.mid(3))
            (new LoggedForm(caption, args.value(2), mode == QLatin1String("asking")))->showModeless(Forms::OwnsItself);
        say("ready");
        return app.exec();
    }
    if (mode == QLatin1String("fechar")) {
        auto* first = new LoggedForm(args.value(3), args.value(2));
        auto* last = new LoggedForm(args.value(4), args.value(2));
        auto* fechar = new QPushButton(QStringLiteral("Fechar"), last);
        fechar->setObjectName(QStringLiteral("cmdFechar"));
        QObject::connect(fechar, &QPushButton::clicked, last, [last] { last->unload(); });
        QObject::connect(first, &Form::unloaded, fechar, &QPushButton::click, Qt::QueuedConnection);
        first->showModeless(Forms::OwnsItself);
        last->showModeless(Forms::OwnsItself);
        say("ready");
        return app.exec();
    }
    if (mode == QLatin1String("limited")) {
        (new LoggedForm(args.value(3), QString()))->showModeless(Forms::OwnsItself);
        app.processEvents();
        const rlim_t open = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot).size());
        const rlimit limit {open + rlim_t(args.value(2).toInt()), open + rlim_t(args.value(2).toInt())};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 2;
        say("ready");
        return app.exec();
    }
    if (mode == QLatin1String("single")) {
        if (SingleInstance::anotherIsRunning(args.value(2))) {
            if (args.value(3) == QLatin1String("forward"))
                say(SingleInstance::bringForward(args.value(2)) ? "forwarded" : "not forwarded");
            say("running");
            return 3;
        }
        auto* window = new LoggedForm(args.value(2), QString());
        window->showModeless(Forms::OwnsItself);
        say("first");
        return app.exec();
    }
    return 2;
}
