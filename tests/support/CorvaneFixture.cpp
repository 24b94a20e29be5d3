/*
 * Gives a test built on the fixture a world of its own. SetUp saves three environment variables,
 * points them at temporary folders, and only then reloads the settings and installs the clock, the
 * fake dialogs and the handlers. TearDown unloads the forms while these are still in place,
 * reports what was recorded, then withdraws the replacements and restores the variables.
 */
#include "support/CorvaneFixture.h"

#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/FocusCue.h"
#include "platform/forms/Form.h"
#include "platform/forms/Links.h"
#include "platform/services/Settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

void CorvaneFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_oldFolder = qgetenv("CORVANE_FOLDER");
    qputenv("CORVANE_FOLDER", m_dir.path().toLocal8Bit());
    ASSERT_TRUE(m_runtime.isValid());
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    // What a test sends to the trash stays in its own.
    ASSERT_TRUE(m_data.isValid());
    m_oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    InstallationSettings::reload();
    Clock::set(defaultNow());
    Dialogs::setProvider(&dialogs);
    FormRegistry::instance().setModalHook([](Form&) {});
    setEndProgramHandler([this](int code) { endRequests.append(code); });
    // Both results are dropped here: what was recorded before this test must not count against it.
    Links::takeMissing();
    Forms::takeOwnerless();
    // The lists, grids and text boxes behave as in the programs.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        FocusCue::install(*app);
}

void CorvaneFixture::TearDown()
{
    // Forms may ask questions while unloading; the fake answers them.
    const auto forms = FormRegistry::instance().forms();
    // Walks a copy of the list from its end; a form that refuses to unload is deleted outright.
    for (int i = int(forms.size()) - 1; i >= 0; --i)
        if (!forms[i]->unload())
            delete forms[i];
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    failOnMissingLinks();
    for (const QString& window : Forms::takeOwnerless())
        ADD_FAILURE() << "a window was shown with a null owner: " << window.toStdString();
    FormRegistry::instance().setModalHook({});
    // The handler captured this fixture and the dialog provider is its member, so both go before
    // it is destroyed.
    setEndProgramHandler({});
    Dialogs::setProvider(nullptr);
    Clock::reset();
    // An unset variable was saved as an empty array, so empty means remove it; one that was set
    // but empty also ends unset.
    if (m_oldFolder.isEmpty())
        qunsetenv("CORVANE_FOLDER");
    else
        qputenv("CORVANE_FOLDER", m_oldFolder);
    if (m_oldRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    if (m_oldData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldData);
}

QString CorvaneFixture::file(const QString& name) const
{
    return m_dir.filePath(name);
}

bool CorvaneFixture::copyFromBin(const QString& name) const
{
    return QFile::copy(QStringLiteral(CORVANE_BIN_DIR "/") + name, file(name));
}

int CorvaneFixture::copyPicturesFromBin() const
{
    int copied = 0;
    const QStringList pictures = QDir(QStringLiteral(CORVANE_BIN_DIR)).entryList({QStringLiteral("*.ico"), QStringLiteral("*.jpg")}, QDir::Files);
    // A picture already there counts without being copied, since QFile::copy does not overwrite.
    // With 2 of 5 present and one copy failing, the result is 4.
    for (const QString& name : pictures)
        copied += QFile::exists(file(name)) || copyFromBin(name) ? 1 : 0;
    return copied;
}

void CorvaneFixture::failOnMissingLinks()
{
    for (const QString& link : Links::takeMissing())
        ADD_FAILURE() << "a link between forms found nothing: " << link.toStdString();
}

void CorvaneFixture::setNow(const QDateTime& moment)
{
    Clock::set(moment);
}
