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
    EXPECT_EQ(QFileInfo(ini()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_FALSE(s.makerAddress().isEmpty());

    InstallationSettings::reload();
    EXPECT_EQ(InstallationSettings::instance().password(), password);
    // Nothing about the secret was shown.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SettingsTest, ExistingValuesAreRead)
{
    {
        QSettings w(ini(), QSettings::IniFormat);
        w.setValue(QStringLiteral("banco/senha"), QStringLiteral("segredo-antigo"));
        w.setValue(QStringLiteral("fabricante/endereco"), QStringLiteral("https://exemplo.com.br"));
    }
    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    EXPECT_EQ(s.password(), QStringLiteral("segredo-antigo"));
    EXPECT_EQ(s.makerAddress(), QStringLiteral("https://exemplo.com.br"));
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
    EXPECT_FALSE(s.reportProblem());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].style, 16);

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

TEST_F(SettingsTest, MissingPasswordBesideExistingDatabasesIsNotRegenerated)
{
    QFile::remove(ini());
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
    qputenv("CORVANE_FOLDER", file(QStringLiteral("arquivo/pasta")).toLocal8Bit());
    InstallationSettings::reload();
    const auto& s = InstallationSettings::instance();
    EXPECT_EQ(s.status(), InstallationSettings::Status::CannotWrite);
    EXPECT_TRUE(s.password().isEmpty());
    EXPECT_TRUE(s.errorText().contains(QStringLiteral("gravar")));
}
