#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QJsonObject;

class Form;

// Stands in for out-of-process automation servers: a plug-in executable of
// the program folder serves its class "<Name>.clsPluginInterface" on a socket
// of that name (letter case ignored).
namespace Ipc {

class Channel;

// One object of a served class, held by its connection: destroying it is the
// release, after which the server may end.
class AutomationObject {
public:
    // Finds the running server of the class or starts its executable from the
    // program folder and waits for it, at most startTimeoutMs(). nullptr with
    // the reason when there is no such file or it never answers.
    static std::unique_ptr<AutomationObject> create(const QString& progId, QString* error = nullptr);

    // An object, or why it could not be created (the text create gives).
    struct Created {
        std::unique_ptr<AutomationObject> object;
        QString error;
    };
    // Creates one object of each class at once: every server that is not
    // running is started before any is waited for, and all share one wait of
    // startTimeoutMs(); one started for this and never answering is ended by
    // its process id. With stopAtFirstFailure, the classes after the first
    // one that fails are not waited for (nor their objects needed): they fail
    // too. The results follow the order of progIds.
    static std::vector<Created> createAll(const QStringList& progIds, bool stopAtFirstFailure = false);
    // Starts the servers of these classes that are not running and returns
    // at once, so they come up while the caller does other work; the next
    // create or createAll of a class waits for its server instead of starting
    // another. A server nobody creates an object of ends by itself.
    static void prestart(const QStringList& progIds);
    ~AutomationObject();
    AutomationObject(const AutomationObject&) = delete;
    AutomationObject& operator=(const AutomationObject&) = delete;

    QString progId() const { return m_progId; }

    // The plug-in's menu caption.
    std::optional<QString> identify(QString* error = nullptr);
    // The same within a wait of its own (at most the usual one).
    std::optional<QString> identify(int timeoutMs, QString* error = nullptr);
    // Hands the host form to the plug-in; "" or the plug-in's error text.
    // While the plug-in works, it may read the host's members (this process
    // answers it meanwhile).
    std::optional<QString> run(Form& host, QString* error = nullptr);

    static void setStartTimeout(int ms);
    static int startTimeoutMs();

private:
    AutomationObject(const QString& progId, Channel* channel);
    std::optional<QString> callText(const QString& op, const QJsonObject& arguments, int timeoutMs, QString* error);

    QString m_progId;
    std::unique_ptr<Channel> m_channel;
};

// The executable base name of a programmatic identifier ("CrPCic" of
// "CrPCic.clsPluginInterface", suffix letter case ignored); empty when the
// identifier is not of that form or names a path.
QString pluginExecutableName(const QString& progId);

// A plug-in's hold on its host form (its objHost): reads the host form's
// caption and its members lblnick, txtStatus, lbldata and txthora, live and by
// name (letter case ignored), over the host process's socket. Read only.
class HostForm {
public:
    HostForm(QString endpoint, QString token);
    ~HostForm();

    std::optional<QString> caption(QString* error = nullptr);
    // The caption of a label or the text of a text box of the host form.
    std::optional<QString> read(const QString& member, QString* error = nullptr);

private:
    QString m_endpoint;
    QString m_token;
    std::unique_ptr<Channel> m_channel;
};

using HostRef = std::shared_ptr<HostForm>;

}
