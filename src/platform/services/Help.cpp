#include "platform/services/Help.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString& file()
{
    static QString path;
    return path;
}

QPointer<QTextBrowser>& browser()
{
    static QPointer<QTextBrowser> w;
    return w;
}

class F1Filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1
            && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                const int context = Help::contextOf(w);
                if (context > 0 && Help::showTopic(context))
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

QString topicPath(int context)
{
    if (file().isEmpty())
        return {};
    return QFileInfo(file()).absolutePath() + QStringLiteral("/help/%1.html").arg(context);
}

bool showTopic(int context)
{
    const QString path = topicPath(context);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    if (!browser()) {
        browser() = new QTextBrowser;
        browser()->setObjectName(QStringLiteral("HelpWindow"));
        browser()->setAttribute(Qt::WA_DeleteOnClose);
        browser()->setOpenExternalLinks(false);
        browser()->resize(560, 480);
    }
    browser()->setWindowTitle(QStringLiteral("Ajuda"));
    browser()->setSource(QUrl::fromLocalFile(path));
    browser()->show();
    browser()->raise();
    browser()->activateWindow();
    return true;
}

int contextOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* f = qobject_cast<Form*>(w); f && f->helpContextId() > 0)
            return f->helpContextId();
    return 0;
}

void pressF1(QWidget* from)
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        active = from;
    if (const int context = contextOf(active); context > 0)
        showTopic(context);
}

void installF1Handler()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new F1Filter(QCoreApplication::instance()));
}

QWidget* window()
{
    return browser();
}

} // namespace Help
