#include "platform/db/BoundControls.h"

#include "platform/db/DataControl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

// ---- DataGrid -----------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent)
    : QFrame(parent), m_caption(new QLabel(this)), m_view(new QTableView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAutoFillBackground(true);
    m_caption->hide();
    layout->addWidget(m_caption);
    layout->addWidget(m_view);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrows move in it.
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    // Fixed row heights and no row numbers: the view never measures the
    // rows it does not show.
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // Captions in the header's own face, whatever row is current.
    m_view->horizontalHeader()->setHighlightSections(false);
    // A click on the view's current row while a new record is pending
    // changes no current index, and must still leave the new record.
    // A press that changed the current row has picked that row already: a
    // second try after a refused save would tell the refusal twice.
    connect(m_view, &QAbstractItemView::pressed, this, [this](const QModelIndex& i) {
        if (i.row() != m_pressPicked)
            picked(i);
        else
            follow();   // the view's own selection of the press undone where the move was refused
    });
    m_view->viewport()->installEventFilter(this);
}

void DataGrid::setDataSource(DataControl* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    auto* old = m_model;
    auto* oldSelection = m_view->selectionModel();
    m_model = source ? new RecordsetModel(source, this) : nullptr;
    // Rows leaving the view move its current index; that is no pick by the
    // user and must not move the record set off a deleted record. The guard
    // goes up before the view's own handlers run (they are connected by
    // setModel) and comes down after them.
    if (m_model)
        connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_following = true; });
    m_view->setModel(m_model);
    delete oldSelection;
    delete old;
    if (!source)
        return;
    connect(source, &DataControl::reposition, this, &DataGrid::follow);
    // A new record source gives the header new sections.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_following = false; });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { picked(current); });

    follow();
}

void DataGrid::setColumns(const QVector<Column>& columns)
{
    if (m_model)
        m_model->setColumns(columns);
    fitColumns();
    follow();
}

void DataGrid::setColumnSample(int column, const QString& sample)
{
    if (!m_model || column < 0 || column >= m_model->columns().size() || m_model->columns()[column].sample == sample)
        return;
    m_model->setSample(column, sample);
    fitColumns();
}

void DataGrid::fitColumns()
{
    if (!m_model)
        return;
    QHeaderView* header = m_view->horizontalHeader();
    const QFontMetrics captionFace = header->fontMetrics();
    const int captionMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    const QFontMetrics cellFace = m_view->fontMetrics();
    const int cellMargin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 2;
    const QVector<Column>& columns = m_model->columns();
    // The widths as fitted, not as a stretched last column shows them now.
    m_fitted.clear();
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const QString sample = i < columns.size() ? columns[i].sample : QString();
        const int caption = captionFace.horizontalAdvance(m_model->headerData(i, Qt::Horizontal).toString()) + captionMargin;
        int content = sample.isEmpty() ? header->defaultSectionSize() : cellFace.horizontalAdvance(sample) + cellMargin;
        // A stretched last column grows from its caption into the room left.
        if (i == m_model->columnCount() - 1 && header->stretchLastSection())
            content = 0;
        header->resizeSection(i, qMax(caption, content));
        m_fitted.append(qMax(caption, content));
    }
    spreadRoom();
}

void DataGrid::spreadRoom()
{
    if (!m_model || m_fitted.size() != m_model->columnCount())
        return;
    // Room beside the fitted columns goes to the text columns, in equal
    // shares, so a widened grid shows more of their text instead of empty space.
    QHeaderView* header = m_view->horizontalHeader();
    const QVector<Column>& columns = m_model->columns();
    int used = 0;
    QList<int> wide;
    for (int i = 0; i < m_fitted.size(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        used += m_fitted[i];
        if (i < columns.size() && columns[i].widens)
            wide.append(i);
    }
    if (wide.isEmpty())
        return;
    const int room = qMax(0, m_view->viewport()->width() - used);
    for (int k = 0; k < wide.size(); ++k) {
        const int share = room / wide.size() + (k < room % wide.size() ? 1 : 0);
        header->resizeSection(wide[k], m_fitted[wide[k]] + share);
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_view->viewport() && e->type() == QEvent::Resize)
        spreadRoom();
    if (watched == m_view->viewport() && e->type() == QEvent::MouseButtonPress)
        m_pressPicked = -1;
    return QFrame::eventFilter(watched, e);
}

void DataGrid::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString DataGrid::caption() const
{
    return m_caption->text();
}

int DataGrid::currentRow() const
{
    const QModelIndexList rows = m_view->selectionModel() ? m_view->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DataGrid::follow()
{
    if (!m_model || !m_source)
        return;
    m_following = true;
    const int row = m_source->currentRecordset().absolutePosition();
    auto* sel = m_view->selectionModel();
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex i = m_model->index(row, std::max(0, m_view->currentIndex().column()));
        // Moving the view's current index costs the view a pass over all
        // rows after rows were added; a record that comes back (after an
        // addition) keeps it.
        if (m_view->currentIndex().row() == row)
            sel->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (m_view->isVisible())
            m_view->scrollTo(i);
    } else {
        // No current record (a new one pending, or none at all).
        sel->clearSelection();
    }
    m_following = false;
}

void DataGrid::picked(const QModelIndex& current)
{
    if (m_following || !m_source || !current.isValid())
        return;
    m_pressPicked = current.row();
    m_source->moveToRow(current.row());
    // Saving the record being left may have failed: show where the set stands.
    follow();
}

// ---- DataList -----------------------------------------------------------------------

DataList::DataList(QWidget* parent)
    : QListView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& i) { emit itemClicked(i.row(), i.data().toString()); });
}

void DataList::setRowSource(DataControl* source, const QString& listField)
{
    auto* old = m_model;
    auto* oldSelection = selectionModel();
    m_model = source ? new RecordsetModel(source, this) : nullptr;
    if (m_model)
        m_model->setColumns({{listField, listField, {}}});
    setModel(m_model);
    delete oldSelection;
    delete old;
}

QString DataList::text() const
{
    return currentIndex().isValid() ? currentIndex().data().toString() : QString();
}

int DataList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// ---- DataCombo ----------------------------------------------------------------------

DataCombo::DataCombo(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void DataCombo::setRowSource(DataControl* source, const QString& listField)
{
    keepText();
    // setModel() deletes the combo's previous model, which it owns.
    m_model = source ? new RecordsetModel(source, this) : nullptr;
    if (m_model) {
        m_model->setColumns({{listField, listField, {}}});
        setModel(m_model);
        setModelColumn(0);
        // The list changing under the combo must not change its bound text.
        // Connected after setModel(), so these run after the combo's own
        // handlers, which clear or replace the text.
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataCombo::keepText);
        connect(m_model, &QAbstractItemModel::modelReset, this, &DataCombo::restoreText);
        connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &DataCombo::keepText);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DataCombo::restoreText);
        connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, &DataCombo::keepText);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataCombo::restoreText);
    }
    restoreText();
}

void DataCombo::keepText()
{
    m_kept = currentText();
}

void DataCombo::restoreText()
{
    if (currentText() == m_kept)
        return;
    if (isEditable())
        setEditText(m_kept);
    else
        setCurrentIndex(findText(m_kept));
}

void DataCombo::setLocked(bool locked)
{
    m_locked = locked;
    if (lineEdit())
        lineEdit()->setReadOnly(locked);
}

void DataCombo::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
}

void DataCombo::keyPressEvent(QKeyEvent* e)
{
    if (m_locked) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DataCombo::wheelEvent(QWheelEvent* e)
{
    if (m_locked)
        return;
    QComboBox::wheelEvent(e);
}
