/*
 * Checks how the installation's settings are read from corvane.ini, filled in on a first start,
 * and left alone when something is wrong. The settings are one object shared by the process, so
 * each test first arranges the folder, then calls reload() and looks at instance(). Results are
 * judged by the status and the getters, by the raw bytes of the file, and by the dialogs the
 * fixture records.
 */
#include "platform/services/Settings.h"
#include "support/CorvaneFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

class SettingsTest : public CorvaneFixture {
protected:
    QString ini() const { return file(QStringLiteral("corvane.ini")); }
};

TEST_F(SettingsTest, PasswordIsGeneratedOnceOwnerOnlyAndReused)
{
    InstallationSettings::reload();
    auto& s = InstallationSettings::instance();
    ASSERT_TRUE(s.ok()) << s.errorText().toStdString();
    const QString password = s.password();
    EXPECT_GE(password.size(), 24);
    // Only the group and other bits are masked out and must all be clear: mode 0600 passes, 0640
    // does not. The owner's bits are not judged.
    EXPECT_EQ(QFileInfo(ini()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_FALSE(s.makerAddress().isEmpty());

    // The reload reads the file again, so an equal password shows that it was stored and not
    // generated a second time.
    InstallationSettings::reload();
    EXPECT_EQ(InstallationSettings::instance().password(), password);
    // Nothing about the secret was shown.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SettingsTest, ExistingValuesAreRead)
{
    {
        // The inner scope matters: QSettings writes its values out at the latest when it is
        // destroyed, which has to happen before the reload.
        QSettings w(ini(), QSettings::IniFormat);
        w.setValue(QStringLiteral("banco/senha"), QStringLiteral("segredo-antigo"));
        w.setValue(QStringLiteral("fabricante/endereco"), QStringLiteral("https://exemplo.com.br"));
    }
    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    EXPECT_EQ(s.password(), QStringLiteral("segredo-antigo"));
    EXPECT_EQ(s.makerAddress(), QStringLiteral("https://exemplo.com.br"));
}

TEST_F(SettingsTest, TheDiaryPlaceKeepsToItsFieldWithoutHalfACharacter)
{
    // The diary's place field holds 25 characters; an emoji is one.
    const QString emoji = QStringLiteral("\U0001F600");
    {
        QSettings w(ini(), QSettings::IniFormat);
        w.setValue(QStringLiteral("banco/senha"), QStringLiteral("x"));
        // 24 letters and two emoji are 26 characters but 28 UTF-16 units. The expected 25
        // characters take 26 units; a cut at 25 units would split the first emoji's surrogate
        // pair.
        w.setValue(QStringLiteral("diario/local"), QString(24, QLatin1Char('r')) + emoji + emoji);
    }
    InstallationSettings::reload();
    EXPECT_EQ(InstallationSettings::instance().diaryPlace(), QString(24, QLatin1Char('r')) + emoji);
}

TEST_F(SettingsTest, DamagedFileIsReportedAndNeverOverwritten)
{
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray garbage("\x01\x02\x00\xff garbage without structure", 34);
    f.write(garbage);
    f.close();

    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    EXPECT_EQ(s.status(), InstallationSettings::Status::Damaged);
    EXPECT_TRUE(s.password().isEmpty());
    EXPECT_TRUE(s.errorText().contains(QStringLiteral("danificado")));
    // The load itself shows nothing; this call puts up the one dialog counted below and answers
    // false because the settings are unusable.
    EXPECT_FALSE(s.reportProblem());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].style, 16);

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, since even a rewrite with default values would destroy what the user
    // might still rescue.
    EXPECT_EQ(f.readAll(), garbage);
}

TEST_F(SettingsTest, MissingPasswordBesideExistingDatabasesIsNotRegenerated)
{
    QFile::remove(ini());
    // A database in the folder means this is no first start, so the absent password is reported
    // and no new file is written. One byte of content is enough, so the file need not be a
    // readable database.
    QFile db(file(QStringLiteral("cadastro.mdb")));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write("x");
    db.close();
    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    EXPECT_EQ(s.status(), InstallationSettings::Status::MissingPassword);
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(SettingsTest, UnwritableProgramFolderIsReportedWithoutCrash)
{
    // A folder below a plain file cannot be written, not even by root.
    QFile plain(file(QStringLiteral("arquivo")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Set before the reload, which takes the program folder from this variable.
    qputenv("CORVANE_FOLDER", file(QStringLiteral("arquivo/pasta")).toLocal8Bit());
    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    EXPECT_EQ(s.status(), InstallationSettings::Status::CannotWrite);
    EXPECT_TRUE(s.password().isEmpty());
    EXPECT_TRUE(s.errorText().contains(QStringLiteral("gravar")));
}

// An editor that saves UTF-8 with a byte-order mark: the file reads as the same text without it.
TEST_F(SettingsTest, AByteOrderMarkIsReadLikeAFileWithoutIt)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray text("[banco]\nsenha=segredo-antigo\n\n[fabricante]\nendereco=https://exemplo.com.br\n");
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The three mark bytes stand directly before the first section's bracket; if they were taken
    // as text, [banco] would not be recognised and the password would seem to be missing.
    f.write(bom + text);
    f.close();

    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    ASSERT_TRUE(s.ok()) << s.errorText().toStdString();
    EXPECT_EQ(s.password(), QStringLiteral("segredo-antigo"));
    EXPECT_EQ(s.makerAddress(), QStringLiteral("https://exemplo.com.br"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // With a password present there is nothing to fill in, so reading must leave the file as it
    // was, mark included.
    EXPECT_EQ(f.readAll(), bom + text);
}

// The first start fills in the password of a marked file under its own [banco], keeping the mark.
TEST_F(SettingsTest, AFirstStartKeepsTheByteOrderMarkAndTheUsersSection)
{
    const QByteArray bom("\xEF\xBB\xBF");
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty value counts as no password yet, and the second section is there to show that
    // filling it in loses nothing else.
    f.write(bom + "[banco]\nsenha=\n[sistema]\ndesligar=poweroff\n");
    f.close();

    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    ASSERT_TRUE(s.ok()) << s.errorText().toStdString();
    EXPECT_FALSE(s.password().isEmpty());
    EXPECT_EQ(s.shutdownCommand(), QStringLiteral("poweroff"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(written.startsWith(bom + "[banco]\nsenha=")) << written.constData();
    // The value belongs in the existing section; a second [banco] added at the end would leave the
    // user's own one empty.
    EXPECT_EQ(written.count("[banco]"), 1);

    // Copied before the reload, because s refers to the shared object that is about to change.
    const QString password = s.password();
    InstallationSettings::reload();
    EXPECT_EQ(InstallationSettings::instance().password(), password);
}
