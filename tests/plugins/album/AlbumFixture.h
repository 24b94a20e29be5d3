#pragma once
#include "plugins/album/formOpen.h"
#include "plugins/album/frmAlbum.h"
#include "platform/db/Database.h"
#include "support/CorvaneFixture.h"

#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include "browser/ThumbSheet.h"

// A program folder with a fresh main database, album rows put in directly,
// and picture files drawn into the folder.
class AlbumFixture : public CorvaneFixture {
protected:
    Database book() { return Database::openBook(QStringLiteral("cadastro.mdb")); }

    void addPicture(const QVariant& nick, const QVariant& path, const QString& title = QStringLiteral("t"),
                    const QString& caption = QStringLiteral("legenda"))
    {
        Database db = book();
        ASSERT_TRUE(db.execute(QStringLiteral("insert into portfolio (titulo, caminho, legenda, nick) values (?, ?, ?, ?)"),
                               {title, path, caption, nick}))
            << db.lastError().toStdString();
    }

    int rowsOf(const QString& nick)
    {
        return book().scalar(QStringLiteral("select count(*) from portfolio where nick = ? collate binary"), {nick}).toInt();
    }

    // A picture file of the given size in the program folder; its full path.
    QString picture(const QString& name, int width = 40, int height = 30)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = file(name);
        const QString format = name.section(QLatin1Char('.'), -1).toUpper();
        EXPECT_TRUE(image.save(path, format == QStringLiteral("GIF") ? "PNG" : format.toLatin1().constData())) << path.toStdString();
        return path;
    }

    // Opens an album as the chooser's "Abrir" does.
    frmAlbum& open(const QString& name)
    {
        formOpen& chooser = Forms::get<formOpen>();
        chooser.Combo1->setEditText(name);
        chooser.cmdOk_Click();
        frmAlbum& album = Forms::get<frmAlbum>();
        waitForThumbnails(album);
        EXPECT_TRUE(waitForPicture(album));
        return album;
    }

    // Runs events until the picture chosen last has been read (off the window's thread).
    static bool waitForPicture(frmAlbum& album, int ms = 20000)
    {
        const bool read = QTest::qWaitFor([&] { return !album.isReadingPicture(); }, ms);
        QCoreApplication::processEvents();
        return read;
    }

    static void waitForThumbnails(frmAlbum& album)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !album.isBuildingThumbnails(); }, 10000));
        QCoreApplication::processEvents();
    }
};
