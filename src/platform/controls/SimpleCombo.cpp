#include "platform/controls/SimpleCombo.h"

#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>

SimpleCombo::SimpleCombo(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    m_edit->setObjectName(QStringLiteral("text"));
    m_list->setObjectName(QStringLiteral("list"));
    setFocusProxy(m_edit);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_edit->setText(m_list->item(row)->text());
        tellChoice();
    });
    connect(m_edit, &QLineEdit::textEdited, this, &SimpleCombo::markTyped);
    m_edit->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // Tab into the list chooses nothing: the text stays until an arrow or a
    // click chooses an item.
    m_list->setCurrentIndex(QModelIndex());
    // A click on the chosen item after its text was typed over chooses it again.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (m_edit->text() != item->text() || m_typedUnchosen) {
            m_edit->setText(item->text());
            tellChoice();
        }
    });
}

void SimpleCombo::tellChoice()
{
    m_typedUnchosen = false;
    emit clicked();
}

bool SimpleCombo::chooseTyped()
{
    if (!m_typedUnchosen)
        return false;
    const QList<QListWidgetItem*> same = m_list->findItems(m_edit->text(), Qt::MatchFixedString);
    if (same.isEmpty())
        return false;
    choose(m_list->row(same.first()));
    return true;
}

void SimpleCombo::markTyped(const QString& text)
{
    m_typedUnchosen = true;
    const QList<QListWidgetItem*> same = m_list->findItems(text, Qt::MatchFixedString);
    const QSignalBlocker quiet(m_list->selectionModel());
    m_list->setCurrentIndex(same.isEmpty() ? QModelIndex() : m_list->indexFromItem(same.first()));
    m_list->viewport()->update();
}

bool SimpleCombo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_edit && e->type() == QEvent::KeyPress) {
        // Tab or Enter after an item's name was typed chooses it, as a
        // click would; when the choice took the focus on (into the field
        // the item opens), the key has done its work.
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool leaves = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if ((leaves || enter) && chooseTyped() && (enter || !m_edit->hasFocus()))
            return true;
    } else if (watched == m_list && e->type() == QEvent::KeyPress) {
        // The choice a key makes is told while the key is handled.
        m_byKeys = true;
        QTimer::singleShot(0, this, [this] { m_byKeys = false; });
    } else if (watched == m_list->viewport() && e->type() == QEvent::MouseButtonPress) {
        m_byKeys = false;
    }
    return QWidget::eventFilter(watched, e);
}

void SimpleCombo::addItems(const QStringList& items)
{
    m_list->addItems(items);
}

QString SimpleCombo::text() const
{
    return m_edit->text();
}

void SimpleCombo::setText(const QString& text)
{
    m_edit->setText(text);
}

int SimpleCombo::count() const
{
    return m_list->count();
}

QString SimpleCombo::itemText(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->text() : QString();
}

void SimpleCombo::choose(int index)
{
    if (index < 0 || index >= m_list->count())
        return;
    if (m_list->currentRow() == index) {
        m_edit->setText(m_list->item(index)->text());
        tellChoice();
    } else {
        m_list->setCurrentRow(index);
    }
}

void SimpleCombo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int line = m_edit->sizeHint().height();
    m_edit->setGeometry(0, 0, width(), line);
    m_list->setGeometry(0, line, width(), std::max(0, height() - line));
}
