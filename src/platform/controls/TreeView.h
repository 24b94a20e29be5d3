#pragma once
#include <QHash>
#include <QPointer>
#include <QTreeWidget>

class ImageList;

// A tree of nodes with unique keys and pictures from an image list (a
// position counted from 1, 0 for none), and a second picture shown while a
// node is expanded. nodeExpand() is raised as a node opens, so a handler can
// replace a placeholder child with the real ones.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    void setImageList(ImageList* images) { m_images = images; }

    // nullptr when the key is already taken; an empty key is allowed any
    // number of times (placeholders).
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image = 0);
    void removeNode(QTreeWidgetItem* node);
    void clearNodes();
    QTreeWidgetItem* node(const QString& key) const { return m_byKey.value(key); }
    static QString key(const QTreeWidgetItem* node);
    void setExpandedImage(QTreeWidgetItem* node, int image);

signals:
    void nodeExpand(QTreeWidgetItem* node);
    // A click on a node, or Enter or Space on the current one.
    void nodeClick(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showImage(QTreeWidgetItem* node, bool expanded);
    void forgetKeys(QTreeWidgetItem* node);

    QPointer<ImageList> m_images;
    QHash<QString, QTreeWidgetItem*> m_byKey;
};
