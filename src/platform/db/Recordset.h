#pragma once
#include "platform/db/Database.h"
#include "platform/db/Types.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

enum class EditMode { None = 0, InProgress = 1, Add = 2 };

// Why a record set is about to leave its current record, numbered as the
// data control's validate event passes them.
enum class DataAction {
    Cancel = 0, MoveFirst = 1, MovePrevious = 2, MoveNext = 3, MoveLast = 4,
    AddNew = 5, Update = 6, Delete = 7, Find = 8, Bookmark = 9, Close = 10, Unload = 11,
};

// What a data control hears from its record set.
class RecordsetListener {
public:
    virtual ~RecordsetListener() = default;
    // Before the current (or pending new) record is left; false keeps it.
    virtual bool recordLeaving(DataAction) { return true; }
    // update() is about to write: the bound controls hand in their changes.
    virtual bool writingRecord() { return true; }
    // Changes typed into bound controls that no Edit has been started for.
    virtual bool hasPendingChanges() const { return false; }
    virtual void currentChanged() {}
    virtual void rowsLoaded(int /*first*/, int /*last*/) {}
    virtual void rowRemoved(int /*row*/) {}
    virtual void rowChanged(int /*row*/) {}
    virtual void rowsReset() {}
    // Rows could not be read (a damaged file): said once per opening.
    virtual void readFailed(const QString& /*text*/) {}
};

// The rows of a table name or a SELECT, walked one current record at a time.
//
// A SELECT over one table (optionally with WHERE and ORDER BY) is a keyset:
// only the row ids are held, read as far as needed, and each row is read
// when it is shown. Rows this set adds join its end; rows it deletes drop
// out. Anything else (joins, grouping, stored queries) is a read-only
// snapshot held in memory.
//
// Every operation reports failure by its result and lastError().
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens (or reopens) the set; the first row is current.
    bool open(const Database& db, const QString& source, const QVariantList& params = {});
    void close();
    bool isOpen() const;
    bool isUpdatable() const;
    QString source() const;
    Database database() const;

    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(int rows);
    // Both true on an empty set.
    bool isEOF() const;
    bool isBOF() const;
    // Reads the whole set to count it.
    int recordCount();
    // 0-based; -1 when there is no current record.
    int absolutePosition() const;
    bool setAbsolutePosition(int position);

    // The first row, in this set's order, where the criterion (an SQL
    // expression over the columns, values as ? parameters) holds.
    bool findFirst(const QString& criteria, const QVariantList& params = {});
    bool noMatch() const;

    QVariant bookmark() const;
    bool setBookmark(const QVariant& bookmark);
    // The bookmark of the record last added or saved through this set, null
    // before any.
    QVariant lastModified() const;

    EditMode editMode() const;
    bool addNew();
    bool edit();
    bool update();
    bool cancelUpdate();
    bool deleteRecord();
    bool requery();

    int fieldCount() const;
    const Db::FieldInfo& field(int index) const;
    // Letter case ignored, accents not ("país").
    int fieldIndex(const QString& name) const;
    bool hasCurrentRecord() const;
    // The pending value while adding or editing, else the current row's.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    bool setValue(const QString& name, const QVariant& value);
    bool setValue(int index, const QVariant& value);

    QString lastError() const;
    Db::ErrorCode lastErrorCode() const;

    // The rows read so far, for grids and lists.
    int loadedRowCount() const;
    bool isFullyLoaded() const;
    void loadMore();
    QVariant valueAt(int row, int field);

    void setListener(RecordsetListener* listener);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
