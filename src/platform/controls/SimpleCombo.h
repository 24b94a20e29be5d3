#pragma once
#include <QWidget>

class QLineEdit;
class QListWidget;

// A combo box whose list is always open under its text line. Choosing an
// item with the mouse or the keys puts it into the text and raises clicked();
// typing changes only the text, until Tab or Enter leaves an item's name
// typed: that chooses the item too.
class SimpleCombo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit SimpleCombo(QWidget* parent = nullptr);

    void addItems(const QStringList& items);
    QString text() const;
    void setText(const QString& text);
    int count() const;
    QString itemText(int index) const;
    // Chooses an item as the user would (clicked() follows); -1 chooses nothing.
    void choose(int index);
    QLineEdit* lineEdit() const { return m_edit; }
    QListWidget* list() const { return m_list; }
    // True while a choice made with the keys in the list is told: the
    // handler leaves the focus there, so the next arrow moves on in it.
    bool choosingByKeys() const { return m_byKeys; }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A typed text marks its item in the list without choosing it, so the
    // list taking the focus keeps the text instead of choosing its first item.
    void markTyped(const QString& text);
    // Chooses the item whose name was typed and not yet chosen; false when
    // there is none.
    bool chooseTyped();
    void tellChoice();

    QLineEdit* m_edit;
    QListWidget* m_list;
    bool m_byKeys = false;
    // The text was typed since the last choice.
    bool m_typedUnchosen = false;
};
