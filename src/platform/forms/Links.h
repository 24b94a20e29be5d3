#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class Form;

// The forms of a program reach each other by name: a loaded form
// ("formContabil"), its members ("Data2"), its methods
// ("startCreditsFromBook"). A name that finds nothing is a programming error,
// never a state of the running program, so it must not pass in silence: it
// is recorded through missing(), which every test checks at its end (the
// test fails) and which a release run writes to its log once per name.
// A look-up whose target may rightly be absent says so: formIfLoaded().
namespace Links {

// Records a link that found nothing, described as "form", "form.member" or
// "form.method()".
void missing(const QString& link);
// What was recorded since the last take (tests).
QStringList takeMissing();

// A loaded form by its name (letter case ignored); recorded when none is.
Form* form(const QString& name);
// A form that may rightly not be loaded (a book the user has not opened):
// nothing is recorded.
Form* formIfLoaded(const QString& name);

// A member of a form by its name (letter case ignored) and of this kind;
// recorded when there is none.
QObject* member(const Form& form, const QString& name, const QMetaObject& kind = QObject::staticMetaObject);
template <class T> T* member(const Form& form, const QString& name)
{
    return static_cast<T*>(member(form, name, T::staticMetaObject));
}

// Calls a slot or invokable method of an object by its name; recorded, and
// false, when it has none.
bool call(QObject* target, const char* method);

}
