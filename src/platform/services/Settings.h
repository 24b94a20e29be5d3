#pragma once
#include <QString>
#include <QStringList>

// The installation's settings in corvane.ini in the program folder: the
// database password, the maker's web address, the shut-down command, the
// dialing command and the outside organisation of the daily cycle.
// The password is a secret: it never goes into a message or a log.
class InstallationSettings {
public:
    enum class Status { Ok, Unreadable, Damaged, MissingPassword, CannotWrite };

    // Loads the settings of the program folder; on the very first start
    // (no file, no database yet) generates and stores a password.
    static InstallationSettings& instance();
    // Reads the file again (tests switch program folders).
    static void reload();

    Status status() const { return m_status; }
    bool ok() const { return m_status == Status::Ok; }
    // A Portuguese text for the user when status() is not Ok.
    QString errorText() const { return m_error; }
    // What the start found amiss in the program folder and put right or
    // could not (see ProgramFolder); the programs still run.
    QStringList warnings() const { return m_warnings; }
    // Shows the warnings, then errorText() in a message box when there is
    // one; true when the settings are usable.
    bool reportProblem() const;

    QString password() const { return m_password; }
    QString makerAddress() const { return m_makerAddress; }
    QString shutdownCommand() const { return m_shutdownCommand; }
    // The program that dials a number (the number as its last argument);
    // empty to use the desktop's tel: handler.
    QString dialCommand() const { return m_dialCommand; }
    // The place the diary offers when a new entry has none (25 characters at most).
    QString diaryPlace() const { return m_diaryPlace.isEmpty() ? defaultDiaryPlace() : m_diaryPlace; }
    static QString defaultDiaryPlace();

    // The outside organisation the daily cycle refers its readers to.
    struct Organization {
        QString shortName;
        QString webAddress;
        QString mailAddress;
        QString mailBody;
        QString libraryHeading;
    };
    Organization organization() const { return m_organization; }
    static Organization defaultOrganization();
    QString filePath() const { return m_path; }

    static QString defaultMakerAddress();
    static QString defaultShutdownCommand();

private:
    InstallationSettings() = default;
    void load();
    bool readFile(bool* exists, QByteArray* bytes);
    bool writeFirstStart(bool exists, const QByteArray& bytes);

    Status m_status = Status::Ok;
    QString m_error;
    QStringList m_warnings;
    QString m_path;
    QString m_password;
    QString m_makerAddress;
    QString m_shutdownCommand;
    QString m_dialCommand;
    QString m_diaryPlace;
    Organization m_organization;
};
