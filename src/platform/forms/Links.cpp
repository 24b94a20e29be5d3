/*
 * Looks up forms, their members and their methods by name, and keeps a list of the look-ups that
 * failed. Failures in form, member and call go through missing; takeMissing hands the list over
 * and leaves it empty.
 */
#include "platform/forms/Links.h"

#include "platform/forms/Form.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QSet>

Q_LOGGING_CATEGORY(lcLinks, "corvane.links", QtWarningMsg)

namespace Links {

namespace {

QStringList& recorded()
{
    static QStringList links;
    return links;
}

QString nameOf(const Form& form)
{
    return form.objectName().isEmpty() ? QString::fromLatin1(form.metaObject()->className()) : form.objectName();
}

} // namespace

void missing(const QString& link)
{
    // Repeats are appended too; only the warning is limited to one per link, and takeMissing does
    // not reset that.
    recorded().append(link);
    static QSet<QString> logged;
    if (!logged.contains(link)) {
        logged.insert(link);
        qCWarning(lcLinks).noquote() << "link between forms finds nothing:" << link;
    }
}

QStringList takeMissing()
{
    QStringList links;
    links.swap(recorded());
    return links;
}

Form* form(const QString& name)
{
    Form* f = FormRegistry::instance().byName(name);
    if (!f)
        missing(name);
    return f;
}

Form* formIfLoaded(const QString& name)
{
    return FormRegistry::instance().byName(name);
}

QObject* member(const Form& form, const QString& name, const QMetaObject& kind)
{
    QObject* m = form.member(name);
    // An object of another class counts as missing, which keeps the static_cast in the template
    // overload valid. Data2 on formContabil is recorded as "formContabil.Data2".
    if (!m || !kind.cast(m)) {
        missing(nameOf(form) + QLatin1Char('.') + name);
        return nullptr;
    }
    return m;
}

bool call(QObject* target, const char* method)
{
    // A null target is never invoked; it is recorded under "(nenhum)".
    if (target && QMetaObject::invokeMethod(target, method))
        return true;
    const QString owner = !target ? QStringLiteral("(nenhum)")
        : target->objectName().isEmpty() ? QString::fromLatin1(target->metaObject()->className())
                                         : target->objectName();
    missing(owner + QLatin1Char('.') + QString::fromLatin1(method) + QStringLiteral("()"));
    return false;
}

}
