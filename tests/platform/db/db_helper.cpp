// A second program writing the main book.
//   write <count> <tag>  adds <count> appointments, one update each, then prints "ok"
//   churn                adds an appointment and updates the settings row in a
//                        loop, printing the number of each committed round,
//                        until it is killed
//   hold [book]          starts a write (on the main book, or takes the write
//                        lock of the book named), prints "held", and commits
//                        when its input ends
//   keep <book> [sql]    opens <book> as the programs do, reads it, runs
//                        [sql], prints "open" and keeps the book open until
//                        it is killed or its input ends
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const bool otherBook = args[1] == QLatin1String("hold") && args.size() == 3;
    const bool keep = args[1] == QLatin1String("keep") && (args.size() == 3 || args.size() == 4);
    Database db = Database::openBook(otherBook || keep ? args[2] : QStringLiteral("cadastro.mdb"));
    if (!db.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    if (keep) {
        if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() == 0
            || (args.size() == 4 && !db.execute(args[3]))) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
        std::printf("open\n");
        std::fflush(stdout);
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        return 0;
    }
    auto rs = db.openRecordset(QStringLiteral("agenda"));
    if (args[1] == QLatin1String("write") && args.size() == 4) {
        const int count = args[2].toInt();
        for (int i = 0; i < count; ++i) {
            if (!rs->addNew() || !rs->setValue(QStringLiteral("data"), QDate(2004, 3, 17))
                || !rs->setValue(QStringLiteral("compromisso"), QStringLiteral("%1 %2").arg(args[3]).arg(i))
                || !rs->update()) {
                std::fprintf(stderr, "%s\n", qPrintable(rs->lastError()));
                return 1;
            }
        }
        std::printf("ok\n");
        return 0;
    }
    if (args[1] == QLatin1String("hold")) {
        if (!db.execute(QStringLiteral("BEGIN IMMEDIATE"))
            || (!otherBook && !db.execute(QStringLiteral("UPDATE Config SET slide = 1")))) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        return db.execute(QStringLiteral("COMMIT")) ? 0 : 1;
    }
    if (args[1] == QLatin1String("churn")) {
        for (long i = 1;; ++i) {
            if (!rs->addNew() || !rs->setValue(QStringLiteral("compromisso"), QStringLiteral("churn %1").arg(i))
                || !rs->update() || !db.execute(QStringLiteral("UPDATE Config SET slide = ?"), {qlonglong(i)})) {
                std::fprintf(stderr, "%s\n", qPrintable(rs->lastError() + db.lastError()));
                return 1;
            }
            std::printf("%ld\n", i);
            std::fflush(stdout);
        }
    }
    return 2;
}
