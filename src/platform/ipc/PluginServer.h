#pragma once
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"

#include <QString>
#include <stdexcept>

class QApplication;

// The plug-in side of the plug-in contract. A plug-in derives its class from
// clsPluginInterface (usually through PluginClassFor<MainForm>) and its main
// hands it to PluginServer::exec.
class clsPluginInterface {
public:
    virtual ~clsPluginInterface() = default;

    // The caption of the host's menu entry.
    virtual QString Identify() = 0;

    // Shows the main form modeless (loading it first when needed), runs the
    // plug-in's own step, keeps the host in the form's objHost; "" on success,
    // otherwise the text of the error that stopped it. Nothing is undone: a
    // form already shown stays shown, and objHost keeps its previous value.
    QString Run(const Ipc::HostRef& FormX);

protected:
    // The main form, loaded (a first reference loads it).
    virtual Form& mainForm() = 0;
    // The step between showing the form and keeping the host: "" or an error text.
    virtual QString extraStep(Form& main, Ipc::HostForm& host)
    {
        Q_UNUSED(main) Q_UNUSED(host)
        return {};
    }
    virtual void keepHost(Form& main, const Ipc::HostRef& host) = 0;
};

// A plug-in whose main form class carries a public `Ipc::HostRef objHost`.
template <class MainForm>
class PluginClassFor : public clsPluginInterface {
protected:
    Form& mainForm() override { return usable(Forms::get<MainForm>()); }
    // A main form whose load could not have its book (damaged, not the
    // program's, unusable settings) says why through loadError(): it never
    // appears, and Run answers that text for the host to show.
    static MainForm& usable(MainForm& form)
    {
        if constexpr (requires { form.loadError(); }) {
            const QString error = form.loadError();
            if (!error.isEmpty()) {
                form.unload();
                throw std::runtime_error(error.toLocal8Bit().toStdString());
            }
        }
        return form;
    }
    void keepHost(Form& main, const Ipc::HostRef& host) override { static_cast<MainForm&>(main).objHost = host; }
};

namespace PluginServer {

// Serves "<executable name>.clsPluginInterface" and this process's windows
// until no object is held and no window is left. A second process of the same
// plug-in ends at once, since the first serves every object. Returns the exit code.
// Started without hostArgument (from a file manager or a shell), it serves
// nothing: a box says where the plug-in opens, and the process ends with it.
int exec(QApplication& app, clsPluginInterface& plugin);

// The argument a host starts a plug-in's server with.
inline constexpr char hostArgument[] = "--servidor";
// What a plug-in started on its own says.
QString startedAloneText();

// How long a process started for an object waits for its first object.
constexpr int firstObjectWaitMs = 10000;

}
