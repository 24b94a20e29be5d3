/*
 * Turns F1 into a help page: the widget leads to the nearest form with a help context, the context
 * to an HTML path, and the page is loaded into the help window that Forms keeps. The event filter
 * and pressF1 both end in showTopic, which opens nothing when the topic file is missing. The help
 * file's path is shared by the whole process and must be set before a topic can be found.
 */
#include "platform/services/Help.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A local static is built on first use, so it is ready even for code that runs during static
// start-up.
QString& file()
{
    static QString path;
    return path;
}

// The help window: the topics of the help file, over the window whose F1
// opened it. It goes with that window, and Escape closes it.
class HelpWindow final : public Form {
public:
    HelpWindow()
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setCaption(QStringLiteral("Ajuda"));
        text = new QTextBrowser(this);
        text->setObjectName(QStringLiteral("HelpText"));
        text->setOpenExternalLinks(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
        resize(560, 480);
    }
    QTextBrowser* text;
};

// The form whose help context a widget takes: its own, else the nearest parent's.
Form* formOfContext(QWidget* widget)
{
    // Forms with a context of 0 or less are passed over: from a dialog with 0 inside a form with
    // 12, the form is returned.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* f = qobject_cast<Form*>(w); f && f->helpContextId() > 0)
            return f;
    return nullptr;
}

// Installed on the application, it sees events before their receivers do. F1 with Shift, Ctrl or
// Alt is left alone.
class F1Filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1
            && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
            // Objects that are not widgets, such as QWindow, get key events too; those pass
            // through.
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                Form* opener = formOfContext(w);
                // The key is swallowed only when a topic was shown; otherwise the widget still
                // receives it.
                if (opener && Help::showTopic(opener->helpContextId(), *opener))
                    return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

namespace Help {

void setHelpFile(const QString& path)
{
    file() = path;
}

QString helpFile()
{
    return file();
}

// With /opt/app/livro.hlp as the help file, context 12 gives /opt/app/help/12.html. Whether that
// file exists is checked in showTopic.
QString topicPath(int context)
{
    if (file().isEmpty())
        return {};
    return QFileInfo(file()).absolutePath() + QStringLiteral("/help/%1.html").arg(context);
}

bool showTopic(int context, Form& opener)
{
    const QString path = topicPath(context);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    HelpWindow& help = Forms::get<HelpWindow>();
    help.text->setSource(QUrl::fromLocalFile(path));
    // When the help window itself asks, only its page changes; it must not become its own opener.
    if (&help != &opener)
        help.showModeless(&opener);
    return true;
}

int contextOf(QWidget* widget)
{
    const Form* f = formOfContext(widget);
    return f ? f->helpContextId() : 0;
}

void pressF1(QWidget* from)
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        active = from;
    if (Form* opener = formOfContext(active))
        showTopic(opener->helpContextId(), *opener);
}

void installF1Handler()
{
    static bool installed = false;
    // Without an application the flag stays unset, so a call made too early can be repeated later.
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new F1Filter(QCoreApplication::instance()));
}

QWidget* window()
{
    return Forms::loaded<HelpWindow>();
}

QTextBrowser* text()
{
    HelpWindow* help = Forms::loaded<HelpWindow>();
    return help ? help->text : nullptr;
}

} // namespace Help
