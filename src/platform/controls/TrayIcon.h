#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <optional>

class QSystemTrayIcon;

// An icon in the desktop's notification area, with a tip text and a
// left-click signal.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);

    void setIcon(const QIcon& icon);
    void setTip(const QString& tip);
    QString tip() const { return m_tip; }
    void add();
    void remove();
    bool isAdded() const { return m_added; }

    QSystemTrayIcon* systemIcon() const { return m_icon; }

    // Whether the desktop has a notification area to hold the icon.
    static bool isAvailable();
    // Tests decide it; nullopt asks the desktop again.
    static void setAvailable(std::optional<bool> available);

signals:
    void leftClick();

private:
    QSystemTrayIcon* m_icon;
    QString m_tip;
    bool m_added = false;
};
