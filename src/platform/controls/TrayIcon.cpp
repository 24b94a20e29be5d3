/*
 * Wraps a QSystemTrayIcon, owned as a child object, and keeps the tip and the added state beside
 * it; of the icon's activations, only a plain trigger is passed on as leftClick().
 */
#include "platform/controls/TrayIcon.h"

#include <QSystemTrayIcon>

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit leftClick();
    });
}

namespace {
std::optional<bool> g_available;
}

bool TrayIcon::isAvailable()
{
    return g_available ? *g_available : QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setAvailable(std::optional<bool> available)
{
    g_available = available;
}

void TrayIcon::setIcon(const QIcon& icon)
{
    m_icon->setIcon(icon);
}

void TrayIcon::setTip(const QString& tip)
{
    m_tip = tip;
    m_icon->setToolTip(tip);
}

void TrayIcon::add()
{
    // Records the request even when nothing can be shown. The picture has to be set before this
    // call, as setIcon() does not show the icon later.
    m_added = true;
    // Without a notification area (a headless session) the icon just stays unseen.
    if (QSystemTrayIcon::isSystemTrayAvailable() && !m_icon->icon().isNull())
        m_icon->show();
}

void TrayIcon::remove()
{
    m_added = false;
    m_icon->hide();
}
