#include "platform/services/Settings.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>

namespace {

const char* const kIniName = "corvane.ini";
const char* const kDatabases[] = {"cadastro.mdb", "diario.mdb"};

QString generatePassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    auto* rng = QRandomGenerator::system();
    for (int i = 0; i < 32; ++i)
        out += QLatin1Char(alphabet[rng->bounded(int(sizeof(alphabet) - 1))]);
    return out;
}

bool anyDatabaseExists(const QString& folder)
{
    for (const char* name : kDatabases)
        if (QFileInfo::exists(Paths::join(folder, QString::fromLatin1(name))))
            return true;
    return false;
}

// A text file of key=value lines under [sections]; anything else means the file was damaged.
bool looksLikeIni(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']'))
            continue;
        if (line.contains('='))
            continue;
        return false;
    }
    return true;
}


} // namespace

InstallationSettings& InstallationSettings::instance()
{
    static InstallationSettings* settings = nullptr;
    if (!settings) {
        settings = new InstallationSettings;
        settings->load();
    }
    return *settings;
}

void InstallationSettings::reload()
{
    instance().load();
}

QString InstallationSettings::defaultMakerAddress()
{
    return QStringLiteral("https://www.halvorn.com.br");
}

QString InstallationSettings::defaultShutdownCommand()
{
    return QStringLiteral("systemctl poweroff");
}

InstallationSettings::Organization InstallationSettings::defaultOrganization()
{
    return {QStringLiteral("Biblioteca"), QStringLiteral("https://www.example.org"),
            QStringLiteral("contato@example.org"),
            QStringLiteral("Gostaria de receber mais informações sobre o trabalho e os livros de vocês."),
            QStringLiteral("Biblioteca dos Ciclos")};
}

void InstallationSettings::load()
{
    const QString folder = Paths::programFolder();
    m_path = Paths::join(folder, QString::fromLatin1(kIniName));
    m_status = Status::Ok;
    m_error.clear();
    m_password.clear();
    m_makerAddress = defaultMakerAddress();
    m_shutdownCommand = defaultShutdownCommand();
    m_dialCommand.clear();
    m_organization = defaultOrganization();

    QFile file(m_path);
    const bool exists = file.exists();
    if (exists) {
        if (!file.open(QIODevice::ReadOnly)) {
            m_status = Status::Unreadable;
            m_error = QStringLiteral("Não foi possível ler o arquivo de configuração %1.").arg(m_path);
            return;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        if (!looksLikeIni(bytes)) {
            m_status = Status::Damaged;
            m_error = QStringLiteral("O arquivo de configuração %1 está danificado. "
                                     "Corrija-o ou restaure uma cópia; a senha dos bancos de dados está nele.")
                          .arg(m_path);
            return;
        }
    }

    QSettings ini(m_path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        m_status = Status::Damaged;
        m_error = QStringLiteral("O arquivo de configuração %1 está danificado.").arg(m_path);
        return;
    }
    m_password = ini.value(QStringLiteral("banco/senha")).toString();
    m_makerAddress = ini.value(QStringLiteral("fabricante/endereco"), defaultMakerAddress()).toString();
    m_shutdownCommand = ini.value(QStringLiteral("sistema/desligar"), defaultShutdownCommand()).toString();
    m_dialCommand = ini.value(QStringLiteral("telefonia/comando")).toString().trimmed();
    const Organization org = defaultOrganization();
    m_organization.shortName = ini.value(QStringLiteral("entidade/nome"), org.shortName).toString();
    m_organization.webAddress = ini.value(QStringLiteral("entidade/endereco"), org.webAddress).toString().trimmed();
    m_organization.mailAddress = ini.value(QStringLiteral("entidade/email"), org.mailAddress).toString().trimmed();
    m_organization.mailBody = ini.value(QStringLiteral("entidade/mensagem"), org.mailBody).toString();
    m_organization.libraryHeading = ini.value(QStringLiteral("entidade/biblioteca"), org.libraryHeading).toString();
    if (!m_password.isEmpty())
        return;

    // Without a password the books cannot be opened; a new one is made only on the very first start,
    // never over databases that were locked with another.
    if (anyDatabaseExists(folder)) {
        m_status = Status::MissingPassword;
        m_error = QStringLiteral("A senha dos bancos de dados não está em %1. "
                                 "Restaure o arquivo de configuração para abrir os seus dados.")
                      .arg(m_path);
        return;
    }

    const QString password = generatePassword();
    QSettings out(m_path, QSettings::IniFormat);
    out.setValue(QStringLiteral("banco/senha"), password);
    if (!exists) {
        out.setValue(QStringLiteral("fabricante/endereco"), m_makerAddress);
        out.setValue(QStringLiteral("sistema/desligar"), m_shutdownCommand);
        out.setValue(QStringLiteral("telefonia/comando"), QString());
        out.setValue(QStringLiteral("entidade/nome"), m_organization.shortName);
        out.setValue(QStringLiteral("entidade/endereco"), m_organization.webAddress);
        out.setValue(QStringLiteral("entidade/email"), m_organization.mailAddress);
        out.setValue(QStringLiteral("entidade/mensagem"), m_organization.mailBody);
        out.setValue(QStringLiteral("entidade/biblioteca"), m_organization.libraryHeading);
    }
    out.sync();
    if (out.status() != QSettings::NoError || !QFile::exists(m_path)) {
        m_status = Status::CannotWrite;
        m_error = QStringLiteral("Não foi possível gravar o arquivo de configuração em %1. "
                                 "Verifique se a pasta do programa permite gravação.")
                      .arg(folder);
        return;
    }
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_password = password;
}

bool InstallationSettings::reportProblem() const
{
    if (ok())
        return true;
    Dialogs::msgBox(m_error, Msg::Critical);
    return false;
}
