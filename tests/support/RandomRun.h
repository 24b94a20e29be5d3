#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// PRAGMA integrity_check of every book of the folder, through the db layer;
// one line for each book that fails.
QStringList bookIntegrityProblems(const QString& folder);

// Every seed over the program (the fixed ones unless CORVANE_RANDOM_SEED
// names others, each with `fixedEvents` events unless CORVANE_RANDOM_EVENTS
// says how many), then every window closed; after each seed: no dialog
// without its owner, no end without the program ending, every book of the
// folder whole, no outside program asked to open a folder as a file, and
// some of the program's timers fired (unless it has none).
// Each seed starts from what the folder held before the first (books,
// settings, pictures), the set clock at its first moment, an empty clipboard
// and no form loaded. The first seed runs again after the others and must
// take the same steps, so a seed printed by a failure replays alone.
struct RandomRun {
    QList<quint32> seeds;
    int events = 250;
    QString folder;
    // Before each seed, over fresh books: what the program should find there.
    std::function<void()> prepare;
    std::function<void()> start;
    std::function<int()> endRequests;
    std::function<bool(QWidget*)> avoid;
    // Boxes that take a path (see RandomInput::pathBox); the working folder
    // is the test's folder while the seeds run.
    std::function<bool(QWidget*)> pathBoxes;
    std::function<bool()> settled;
    QStringList onTheirOwn;
    // A plug-in: it ends by its own server once no window of it is loaded.
    bool plugin = false;
    // The program runs timers (all but the calculator): a seed where none
    // fired never moved the input's clock.
    bool timers = true;
};
void expectRandomInputHolds(const RandomRun& run);
