#pragma once
#include "platform/forms/Dialogs.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QString>
#include <benchmark/benchmark.h>

class Database;

// What every benchmark program of the suite shares.
namespace Bench {

// Nothing may block a run: every box answers at once and is counted.
class QuietDialogs : public DialogProvider {
public:
    int shown = 0;
    QString last;
    int msgBox(QWidget* owner, const QString& prompt, int style, const QString& title) override;
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFile(QWidget*, const FileDialogRequest&) override { return {}; }
    QString saveFile(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&, const QString&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    bool printSetup(QWidget*, QPrinter&) override { return false; }
    // Paints into a temporary PDF file, as a print would, without showing anything.
    int lastPages = 0;
    PreviewResult printPreview(const PrintJob& job, QString* error) override;
    void beep() override {}
};

// A temporary program folder with its own settings, and dialogs that never
// block, for the whole run of a benchmark program.
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const { return m_dir.path(); }
    QuietDialogs dialogs;

private:
    QTemporaryDir m_dir;
};

// Thumbnails of the files by vipsthumbnail, on every core as our strips use
// them; empty, or what went wrong.
QString vipsThumbnails(const QStringList& files, int size, const QString& outFolder);

long residentBytes();
long heapBytes();

// Keeps each run's real time per iteration, for the ratios printed at the end.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Nanoseconds per iteration of the named run (0 when it did not run).
    double ns(const QString& name) const { return m_ns.value(name); }
    double ms(const QString& name) const { return ns(name) / 1e6; }

private:
    QMap<QString, double> m_ns;
};

// Four appointments a day from 01/01/1990 on, `rows` in all; false on failure.
bool fillAgenda(Database& db, int rows);
// Opens the program folder's main book and fills its agenda; says why and
// gives false when either fails.
bool openFilledAgenda(Database& db, int rows);

} // namespace Bench
