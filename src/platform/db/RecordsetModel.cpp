/*
 * Shows the rows of a data control's current record set as a flat Qt table that grows as rows are
 * read. Cell values stay in the record set; the model holds a row count, the column settings and a
 * map from columns to field indexes. The control's signals keep the count in step, while views
 * pull cells through data() and ask for further rows through fetchMore().
 */
#include "platform/db/RecordsetModel.h"

#include "platform/db/DataControl.h"

using namespace Db;

RecordsetModel::RecordsetModel(DataControl* source, QObject* parent)
    : QAbstractTableModel(parent ? parent : source), m_source(source)
{
    connect(source, &DataControl::rowsReset, this, &RecordsetModel::reset);
    connect(source, &DataControl::rowsLoaded, this, &RecordsetModel::loaded);
    connect(source, &DataControl::rowRemoved, this, &RecordsetModel::removed);
    connect(source, &DataControl::rowChanged, this, &RecordsetModel::changed);
    const Recordset& rs = source->currentRecordset();
    // Rows read before the connections were made get no signal here, so the count starts from what
    // is already loaded.
    m_rows = rs.loadedRowCount();
    resolveFields();
}

void RecordsetModel::setColumns(const QVector<Column>& columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void RecordsetModel::resolveFields()
{
    // -1 marks a column without a field name, which data() leaves blank. With no columns set,
    // every field is shown in its own order.
    m_fieldOf.clear();
    if (!m_source)
        return;
    const Recordset& rs = m_source->currentRecordset();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            m_fieldOf.append(i);
        return;
    }
    for (const Column& c : std::as_const(m_columns))
        m_fieldOf.append(c.field.isEmpty() ? -1 : rs.fieldIndex(c.field));
}

void RecordsetModel::reset()
{
    beginResetModel();
    m_rows = m_source ? m_source->currentRecordset().loadedRowCount() : 0;
    resolveFields();
    endResetModel();
}

void RecordsetModel::loaded(int, int last)
{
    // Rows already counted are not inserted twice. Insertion starts at m_rows, not at the reported
    // first row: with 256 rows counted and last = 511, rows 256 to 511 are added and the count
    // becomes 512.
    if (last < m_rows)
        return;
    beginInsertRows({}, m_rows, last);
    m_rows = last + 1;
    endInsertRows();
}

void RecordsetModel::removed(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    beginRemoveRows({}, row, row);
    --m_rows;
    endRemoveRows();
}

void RecordsetModel::changed(int row)
{
    if (row >= 0 && row < m_rows && !m_fieldOf.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_fieldOf.size()) - 1));
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fieldOf.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= m_rows || index.column() >= m_fieldOf.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int field = m_fieldOf[index.column()];
    if (field < 0)
        return {};
    Recordset& rs = m_source->currentRecordset();
    const QVariant v = rs.valueAt(index.row(), field);
    if (role == Qt::EditRole)
        return v;
    // The formatter gets the raw value and replaces the type-based text; the edit role has already
    // returned unformatted.
    if (index.column() < m_columns.size() && m_columns[index.column()].format)
        return m_columns[index.column()].format(v);
    return displayText(rs.field(field).type, v);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_source)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < m_columns.size())
        return m_columns[section].caption;
    // Reached only when no columns are set, so the mapped index is never -1.
    if (section < m_fieldOf.size())
        return m_source->currentRecordset().field(m_fieldOf[section]).name;
    return {};
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source)
        return false;
    const Recordset& rs = m_source->currentRecordset();
    return rs.isOpen() && !rs.isFullyLoaded();
}

void RecordsetModel::fetchMore(const QModelIndex& parent)
{
    // The count is left alone here; loaded() raises it when the control signals rowsLoaded.
    if (!parent.isValid() && m_source)
        m_source->currentRecordset().loadMore();
}
