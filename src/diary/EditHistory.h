#pragma once
#include <QString>

#include <deque>
#include <optional>

// The diary editor's own undo and redo: one snapshot of the whole document
// per change, for the entry shown. Position 0 is the state the entry was
// shown in (an empty editor at start); showing another entry starts again
// from it, so no step ever brings another entry's text. Only the newest MaxSnapshots
// are kept; when one more is recorded the oldest becomes the new position 0,
// so Undo always steps back one change.
//
// Snapshots are kept as the difference from their predecessor (the changed
// middle before and after, with the length of the common start and end), so
// a thousand snapshots of a large document cost about the typing, not a
// thousand copies of it.
class EditHistory {
public:
    static constexpr int MaxSnapshots = 1000;

    // A new history whose position 0 is this snapshot.
    void reset(const QString& base);
    // A change: the new snapshot follows the current position; any snapshots
    // after it (undone ones) are dropped.
    void record(const QString& snapshot);
    // The snapshot to show, or nullopt when there is nothing to step to.
    std::optional<QString> undo();
    std::optional<QString> redo();

    bool canUndo() const { return m_pos > 0; }
    bool canRedo() const { return m_pos < int(m_steps.size()); }
    int position() const { return m_pos; }
    int size() const { return int(m_steps.size()); }
    // The snapshot at the current position.
    const QString& current() const { return m_current; }
    // Memory held by the differences, in characters.
    qsizetype storedChars() const;

    // Where a step from one text to another leaves the caret: at the end of
    // what changed, in the text it leads to (after text put back, where text
    // was taken out). nullopt when the texts are the same (a change of format
    // only).
    static std::optional<qsizetype> changeEnd(QStringView from, QStringView to);

private:
    struct Step {
        int prefix = 0;
        int suffix = 0;
        QString before;
        QString after;
    };
    static QString apply(const QString& text, int prefix, int suffix, const QString& middle);
    void dropOldest();

    std::deque<Step> m_steps; // m_steps[i] leads from position i to i + 1
    QString m_current;
    int m_pos = 0;
};
