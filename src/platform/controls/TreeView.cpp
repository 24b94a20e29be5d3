/*
 * Keeps a hash from key to node beside the tree, while each node carries its own key and image
 * positions as item data. addNode() fills both, and removeNode() and clearNodes() drop the hash
 * entries before the nodes die, so nodes must be deleted through them or node() would return a
 * dangling pointer. Every change of picture goes through showImage().
 */
#include "platform/controls/TreeView.h"

#include "platform/controls/ImageList.h"

#include <QKeyEvent>

namespace {
constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int ExpandedImageRole = Qt::UserRole + 2;
} // namespace

TreeView::TreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) {
        // The picture is set before the signal, so a handler that deletes the node leaves nothing
        // here to touch it.
        showImage(n, true);
        emit nodeExpand(n);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) { showImage(n, false); });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { emit nodeClick(n); });
}

void TreeView::keyPressEvent(QKeyEvent* e)
{
    // The keyboard's click: the node the arrows reached is chosen.
    const bool choose = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    // Enter on the number pad carries KeypadModifier, which is masked out; with Shift, Ctrl or Alt
    // the key goes to the base class.
    if (choose && !(e->modifiers() & ~Qt::KeypadModifier) && currentItem()) {
        emit nodeClick(currentItem());
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

QTreeWidgetItem* TreeView::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image)
{
    if (!key.isEmpty() && m_byKey.contains(key))
        return nullptr;
    auto* n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    n->setText(0, text);
    n->setData(0, KeyRole, key);
    n->setData(0, ImageRole, image);
    if (!key.isEmpty())
        m_byKey.insert(key, n);
    showImage(n, false);
    return n;
}

void TreeView::forgetKeys(QTreeWidgetItem* node)
{
    m_byKey.remove(key(node));
    for (int i = 0; i < node->childCount(); ++i)
        forgetKeys(node->child(i));
}

void TreeView::removeNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Deleting a node deletes its whole subtree, so the keys of all descendants are dropped first,
    // while they can still be read.
    forgetKeys(node);
    delete node;
}

void TreeView::clearNodes()
{
    m_byKey.clear();
    clear();
}

QString TreeView::key(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

void TreeView::setExpandedImage(QTreeWidgetItem* node, int image)
{
    node->setData(0, ExpandedImageRole, image);
    showImage(node, node->isExpanded());
}

void TreeView::showImage(QTreeWidgetItem* node, bool expanded)
{
    int image = node->data(0, ImageRole).toInt();
    // An expanded image never set reads as 0 and keeps the ordinary one: with 3 and 4 the node
    // shows 4 while open, with 3 alone it shows 3 either way.
    if (expanded && node->data(0, ExpandedImageRole).toInt() > 0)
        image = node->data(0, ExpandedImageRole).toInt();
    node->setIcon(0, m_images && image > 0 ? m_images->extractIcon(image) : QIcon());
}
