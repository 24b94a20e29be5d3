/*
 * Shows a caption as underlined blue text and turns a left click into opening an address. A
 * release inside the label emits the signal first, then the stored target goes through the scheme
 * check and on to the opener. The opener is one function shared by all labels; while it is empty,
 * the desktop opens the address.
 */
#include "platform/controls/HyperlinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace {
std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}
} // namespace

HyperlinkLabel::HyperlinkLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text: a caption from the books is never read as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
}

void HyperlinkLabel::setCaption(const QString& caption)
{
    setText(caption);
}

QUrl HyperlinkLabel::urlFor(const QString& target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    QUrl url(t, QUrl::StrictMode);
    if (!t.contains(QLatin1String("://")) && !t.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        url = QUrl(t.contains(QLatin1Char('@')) ? QStringLiteral("mailto:") + t : QStringLiteral("http://") + t,
                   QUrl::StrictMode);
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto"), QStringLiteral("ftp")};
    if (!url.isValid() || !allowed.contains(url.scheme().toLower()))
        return {};
    return url;
}

void HyperlinkLabel::setOpener(std::function<bool(const QUrl&)> f)
{
    opener() = std::move(f);
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    // Emitted even when the target cannot be opened. The link is read afterwards, so a directly
    // connected slot can still set it.
    emit clicked();
    const QUrl url = urlFor(m_link);
    if (!url.isValid())
        return;
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}
