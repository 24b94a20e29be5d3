/*
 * Gives a benchmark program a temporary program folder, dialogs that answer by themselves, test
 * data, and readings of time and memory. ProgramFolder has to come first, since its constructor
 * sets the folder and installs the dialogs that later calls rely on. CollectingReporter stores
 * times while the benchmarks run and is asked for them by name afterwards.
 */
#include "support/BenchSupport.h"

#include "platform/db/Database.h"
#include "platform/services/Settings.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryFile>
#include <QPdfWriter>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace Bench {

PreviewResult QuietDialogs::printPreview(const PrintJob& job, QString* error)
{
    // Into a file, as a saved PDF: the pages do not pile up in memory.
    QTemporaryFile file;
    if (!file.open()) {
        if (error)
            *error = QStringLiteral("no temporary file");
        return PreviewResult::Failed;
    }
    QPdfWriter pdf(&file);
    pdf.setPageOrientation(job.orientation);
    // A negative page count means failure, and lastPages keeps it.
    lastPages = job.paint(pdf, error);
    return lastPages < 0 ? PreviewResult::Failed : PreviewResult::Printed;
}

int QuietDialogs::msgBox(QWidget*, const QString& prompt, int, const QString&)
{
    ++shown;
    last = prompt;
    return Msg::OK;
}

long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    // The second field of statm counts pages: 2,500 pages of 4,096 bytes give 10,240,000. An
    // unreadable file gives 0.
    return resident * sysconf(_SC_PAGESIZE);
}

long heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so
    // both are needed.
    return long(m.uordblks + m.hblkhd);
}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs)
{
    // Aggregates such as means are skipped. Times arrive in the run's own unit: 12.5 ms is stored
    // as 12,500,000 ns. A repeated name keeps its last run.
    for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration)
            m_ns[QString::fromStdString(r.benchmark_name())] = r.GetAdjustedRealTime()
                * (r.time_unit == benchmark::kMillisecond ? 1e6 : r.time_unit == benchmark::kMicrosecond ? 1e3 : 1);
    ConsoleReporter::ReportRuns(runs);
}

bool fillAgenda(Database& db, int rows)
{
    // i runs from 0 to rows - 1. For i = 5 the day is 1990-01-02 and the time 11:35. arg()
    // replaces only the lowest marker, %1, so printf's %02d reaches SQLite intact.
    if (!db.execute(QStringLiteral(
            "INSERT INTO agenda (data, hora, compromisso, realizado, detalhes, cript) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT date('1990-01-01', '+' || (i / 4) || ' days'), "
            "       printf('%02d:%02d', 8 + (i % 4) * 3, (i * 7) % 60), "
            "       'compromisso ' || i, CASE i % 3 WHEN 0 THEN 'Sim' ELSE 'Não' END, "
            "       'detalhes do compromisso número ' || i, 'nao' FROM n")
                        .arg(rows - 1)))
        return false;
    // Counts the whole table, so it holds only if the agenda was empty before.
    return db.scalar(QStringLiteral("SELECT count(*) FROM agenda")).toInt() == rows;
}

bool openFilledAgenda(Database& db, int rows)
{
    db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (db.isOpen() && fillAgenda(db, rows))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
    return false;
}

ProgramFolder::ProgramFolder()
{
    qputenv("CORVANE_FOLDER", m_dir.path().toLocal8Bit());
    InstallationSettings::reload();
    // Hands over the address of a member, so this object must outlive the use of dialogs or the
    // provider be reset first.
    Dialogs::setProvider(&dialogs);
}

QString vipsThumbnails(const QStringList& files, int size, const QString& outFolder)
{
    QByteArray list;
    for (const QString& f : files)
        list += QFile::encodeName(f) + '\0';
    QProcess xargs;
    xargs.start(QStringLiteral("xargs"),
                {QStringLiteral("-0"), QStringLiteral("-P"), QString::number(QThread::idealThreadCount()),
                 QStringLiteral("-n"), QStringLiteral("25"), QStringLiteral("vipsthumbnail"), QStringLiteral("-s"),
                 QString::number(size), QStringLiteral("-o"), outFolder + QStringLiteral("/%s.jpg")});
    if (!xargs.waitForStarted())
        return QStringLiteral("xargs did not start");
    xargs.write(list);
    // Ends the list; without it xargs would wait for more names and the unlimited wait below would
    // not return.
    xargs.closeWriteChannel();
    xargs.waitForFinished(-1);
    // xargs exits with a nonzero code if any of its batches of up to 25 files fails.
    return xargs.exitCode() == 0 ? QString() : QStringLiteral("vipsthumbnail failed (libvips-tools)");
}

} // namespace Bench
