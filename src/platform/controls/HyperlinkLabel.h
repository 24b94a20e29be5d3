#pragma once
#include <QLabel>
#include <QUrl>
#include <functional>

// A label that shows its caption as a link; a click opens the link target.
// A target with "@" and no scheme is a mail address, one without a scheme a
// web address. Only web and mail addresses are opened, never a file or a
// program, because targets come from the books.
class HyperlinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit HyperlinkLabel(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    QString link() const { return m_link; }
    void setLink(const QString& target) { m_link = target; }

    // The address a target opens as; invalid when it may not be opened.
    static QUrl urlFor(const QString& target);
    // How addresses are opened (the desktop's browser or mail program);
    // tests put their own. An empty function puts the desktop back.
    static void setOpener(std::function<bool(const QUrl&)> opener);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_link;
};
