/*
 * Loads the installation's settings from the ini file in the program folder and makes the database
 * password on a first start. load() has the folder secured, then lets readFile() check and parse
 * the file; writeFirstStart() follows only when no password and no database was found. Failures
 * are kept in m_status and m_error, which reportProblem() shows to the user. One shared object
 * holds it all: instance() creates and loads it on first use, and reload() loads the same object
 * again.
 */
#include "platform/services/Settings.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/services/PrivateFile.h"
#include "platform/services/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kIniName = "corvane.ini";
const char* const kDatabases[] = {"cadastro.mdb", "diario.mdb"};

// The 32 characters come from the system's random source. The alphabet has no I, O, l, 0 or 1,
// which are easily misread, and being plain letters and digits it needs no quoting in the ini file
// and loses nothing in toLatin1().
QString generatePassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    auto* rng = QRandomGenerator::system();
    // sizeof counts the closing zero byte too: 58 - 1 gives bounded(57), so the index runs from 0
    // to 56.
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

// Some editors begin a UTF-8 file with a byte-order mark; the text after it is what counts.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// With the mark left on, a first line "[banco]" would not start with '[': looksLikeIni() would
// call the file damaged, and writeFirstStart() would miss the section.
QByteArray withoutBom(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
}

// A text file of key=value lines under [sections]; anything else means the file was damaged.
bool looksLikeIni(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        // Trimming also takes the \r of a CRLF file, so that "[banco]\r" still ends with ']'.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']'))
            continue;
        if (line.contains('='))
            continue;
        return false;
    }
    // An empty file gets here as well: it counts as intact and goes on as a file without a
    // password.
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
    // Comes before the reading, so that a settings file open to others is tightened before its
    // password is used.
    m_warnings = ProgramFolder::secure(folder);
    // A second round reads the file another program's first start wrote
    // while this one was making its own.
    for (int round = 0; round < 2; ++round) {
        // reload() works on the same object, so an earlier error or password must not outlive a
        // readFile() that returns early.
        m_status = Status::Ok;
        m_error.clear();
        m_password.clear();
        m_makerAddress = defaultMakerAddress();
        m_shutdownCommand = defaultShutdownCommand();
        m_dialCommand.clear();
        m_organization = defaultOrganization();

        bool exists = false;
        QByteArray bytes;
        if (!readFile(&exists, &bytes))
            return;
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
        // False with the status still Ok is the sign that another file appeared first; only then
        // does the loop go round again.
        if (writeFirstStart(exists, bytes) || m_status != Status::Ok)
            return;
    }
    m_status = Status::CannotWrite;
    m_error = QStringLiteral("Não foi possível gravar o arquivo de configuração em %1.").arg(folder);
}

// Reads the file only when it is the user's own regular file, and reads
// that same file: a link, another user's file or a FIFO in its place is
// refused.
bool InstallationSettings::readFile(bool* exists, QByteArray* bytes)
{
    *exists = PrivateFile::kindOf(m_path) != PrivateFile::Kind::Missing;
    // Keeps the device and inode of the file behind the descriptor, to be compared with what
    // stands at the path after parsing.
    struct stat before {};
    if (*exists) {
        QString why;
        const int fd = PrivateFile::open(m_path, O_RDONLY, &why);
        if (fd < 0) {
            m_status = Status::Unreadable;
            m_error = why;
            return false;
        }
        QFile file;
        // Once open() succeeds, file owns the descriptor and closes it; when fstat() or open()
        // fails, the else branch has to.
        const bool read = ::fstat(fd, &before) == 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        if (read)
            *bytes = file.readAll();
        else
            ::close(fd);
        if (!read || file.error() != QFileDevice::NoError) {
            m_status = Status::Unreadable;
            m_error = QStringLiteral("Não foi possível ler o arquivo de configuração %1.").arg(m_path);
            return false;
        }
        // Must come before the password is looked for: a damaged file that seemed to have none
        // could pass for a first start and be rewritten.
        if (!looksLikeIni(withoutBom(*bytes))) {
            m_status = Status::Damaged;
            m_error = QStringLiteral("O arquivo de configuração %1 está danificado. "
                                     "Corrija-o ou restaure uma cópia; a senha dos bancos de dados está nele.")
                          .arg(m_path);
            return false;
        }
    }

    // QSettings takes a path, not a descriptor, so it opens the file a second time; the comparison
    // further down tells whether the path still names the file checked above. A missing file is no
    // error here and yields the defaults.
    QSettings ini(m_path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        m_status = Status::Damaged;
        m_error = QStringLiteral("O arquivo de configuração %1 está danificado.").arg(m_path);
        return false;
    }
    // "banco/senha" is the key senha under [banco], the same place writeFirstStart() puts it.
    m_password = ini.value(QStringLiteral("banco/senha")).toString();
    m_makerAddress = ini.value(QStringLiteral("fabricante/endereco"), defaultMakerAddress()).toString();
    m_shutdownCommand = ini.value(QStringLiteral("sistema/desligar"), defaultShutdownCommand()).toString();
    m_dialCommand = ini.value(QStringLiteral("telefonia/discar")).toString();
    // The default covers a missing key only; a key left empty stays empty here, and diaryPlace()
    // answers with the default.
    m_diaryPlace = ini.value(QStringLiteral("diario/local"), defaultDiaryPlace()).toString().left(25);
    const Organization org = defaultOrganization();
    m_organization.shortName = ini.value(QStringLiteral("entidade/nome"), org.shortName).toString();
    m_organization.webAddress = ini.value(QStringLiteral("entidade/endereco"), org.webAddress).toString().trimmed();
    m_organization.mailAddress = ini.value(QStringLiteral("entidade/email"), org.mailAddress).toString().trimmed();
    m_organization.mailBody = ini.value(QStringLiteral("entidade/mensagem"), org.mailBody).toString();
    m_organization.libraryHeading = ini.value(QStringLiteral("entidade/biblioteca"), org.libraryHeading).toString();
    struct stat after {};
    // lstat() looks at the path itself, so a link put there meanwhile fails S_ISREG. If no file
    // existed at first, there must still be none, because QSettings may have read one that
    // appeared in between.
    const bool same = *exists
        ? ::lstat(QFile::encodeName(m_path).constData(), &after) == 0 && S_ISREG(after.st_mode)
              && after.st_dev == before.st_dev && after.st_ino == before.st_ino
        : PrivateFile::kindOf(m_path) == PrivateFile::Kind::Missing;
    if (!same) {
        m_password.clear();
        m_status = Status::Unreadable;
        m_error = QStringLiteral("O arquivo de configuração %1 foi trocado enquanto era lido. Abra o programa novamente.")
                      .arg(m_path);
        return false;
    }
    return true;
}

// The first start: a new password into a new file, or into the file the
// user left without one. The file is the user's alone from its first byte.
bool InstallationSettings::writeFirstStart(bool exists, const QByteArray& bytes)
{
    const QString password = generatePassword();
    const QByteArray line = "senha=" + password.toLatin1();
    QByteArray text;
    if (!exists) {
        text = "[banco]\n" + line + "\n\n[fabricante]\nendereco=" + m_makerAddress.toUtf8()
               + "\n\n[sistema]\ndesligar=" + m_shutdownCommand.toUtf8()
               + "\n\n[telefonia]\ndiscar=" + m_dialCommand.toUtf8() + "\n";
    } else {
        // The user's lines stay, and the mark their editor began them with; an empty password line gives way.
        QList<QByteArray> lines = withoutBom(bytes).split('\n');
        QByteArray section;
        int banco = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray t = lines[i].trimmed();
            if (t.startsWith('[') && t.endsWith(']')) {
                section = t.mid(1, t.size() - 2).trimmed();
                if (section == "banco" && banco < 0)
                    banco = i;
            } else if (section == "banco" && t.contains('=') && t.left(t.indexOf('=')).trimmed() == "senha") {
                // The next line moves into the freed place, so i steps back to keep it from being
                // skipped.
                lines.removeAt(i--);
            }
        }
        if (banco >= 0) {
            lines.insert(banco + 1, line);
        } else {
            // The last element is empty when the text ends in a newline. "a=1" with or without one
            // therefore gives the same result: a=1, a blank line, [banco], the password line and a
            // final newline.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QByteArray();
            lines << "[banco]" << line << QByteArray();
        }
        text = lines.join('\n');
        if (bytes.startsWith(kUtf8Bom))
            text.prepend(kUtf8Bom);
    }
    QString why;
    bool appeared = false;
    int error = 0;
    // exists also decides on replacing: a file that was read may be renamed over, but a new one
    // only takes a free name, so the password of another start is not overwritten.
    if (!PrivateFile::write(m_path, text, exists, &why, &appeared, &error)) {
        if (appeared)
            return false; // read the other start's file
        m_status = Status::CannotWrite;
        const QString folder = QFileInfo(m_path).absolutePath();
        const QString place = PrivateFile::placeProblem(error, folder);
        m_error = place.isEmpty() ? QStringLiteral("Não foi possível gravar o arquivo de configuração em %1. "
                                                   "Verifique se a pasta do programa permite gravação.")
                                        .arg(folder)
                                  : QStringLiteral("Não foi possível gravar o arquivo de configuração. ") + place;
        return false;
    }
    // Taken over only once it is on disk: books locked with a password that was never stored could
    // not be opened at the next start.
    m_password = password;
    return true;
}

bool InstallationSettings::reportProblem() const
{
    // Told at start, before any window is shown: the boxes belong to none.
    for (const QString& warning : m_warnings)
        Dialogs::msgBox(Dialogs::BeforeAnyWindow, warning, Msg::Exclamation);
    // The result depends on the status alone; warnings shown above do not make it false.
    if (ok())
        return true;
    Dialogs::msgBox(Dialogs::BeforeAnyWindow, m_error, Msg::Critical);
    return false;
}

QString InstallationSettings::defaultDiaryPlace()
{
    return QStringLiteral("Casa");
}
