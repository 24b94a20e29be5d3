/*
 * Fits the tabs to the dialog's width by changing two things: the padding that a proxy style
 * reports and whether captions are broken in two. refit() decides both whenever a tab comes or
 * goes or the dialog is resized. The size hints and the drawing then read the result, so they must
 * use the same broken caption.
 */
#include "platform/controls/TabDialog.h"

#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

namespace {

// The style of the tabs, with the padding beside each caption set by the bar.
class TabPadding : public QProxyStyle {
public:
    int hspace = -1; // the style's own

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace && hspace >= 0)
            return hspace;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class FittingTabBar : public QTabBar {
public:
    explicit FittingTabBar(QWidget* parent)
        : QTabBar(parent)
        , m_padding(new TabPadding)
    {
        // setStyle() does not take ownership, so the bar becomes the style's parent and deletes
        // it.
        m_padding->setParent(this);
        setStyle(m_padding);
        setElideMode(Qt::ElideNone);
    }

    // Side by side with the style's padding when the captions fit the
    // owner's width; else with less padding; else with the long captions
    // on two lines.
    void refit()
    {
        // The new layout at the end may resize widgets and lead back here; the flag stops that
        // recursion.
        if (m_fitting)
            return;
        m_fitting = true;
        // Back to the unfitted state first, or the widths measured below would include the last
        // fit.
        m_padding->hspace = -1;
        m_wrap = false;
        const int n = count();
        // The owner's width is used because the bar's own width depends on its tabs.
        const int room = (parentWidget() ? parentWidget()->width() : width()) - 4;
        int natural = 0;
        for (int i = 0; i < n; ++i)
            natural += QTabBar::tabSizeHint(i).width();
        if (n > 1 && natural > room) {
            const int hspace = m_padding->baseStyle()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
            const int least = qMin(hspace, 10);
            int single = 0;
            int wrapped = 0;
            for (int i = 0; i < n; ++i) {
                single += widthOf(caption(i, false));
                wrapped += widthOf(caption(i, true));
            }
            // Three tabs in a room of 300 with a style padding of 24 have a least padding of 10.
            // Captions of 255 in total need 285, so they stay on one line with 15 each. Captions
            // of 280 would need 310, so they wrap; if that brings them to 200, the 33 left for
            // each is cut to 24.
            m_wrap = single + n * least > room;
            m_padding->hspace = qBound(least, (room - (m_wrap ? wrapped : single)) / n, hspace);
        }
        // Lays the tabs out again with the new sizes.
        setIconSize(iconSize());
        m_fitting = false;
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const QSize own = QTabBar::tabSizeHint(index);
        if (!m_wrap)
            return own;
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
        return {widthOf(caption(index, true)) + m_padding->hspace, qMax(own.height(), 2 * fontMetrics().lineSpacing() + vspace)};
    }

    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        // Only the drawn text is broken; tabText() keeps the caption as it was set.
        if (m_wrap)
            option->text = caption(tabIndex, true);
    }

    void tabInserted(int index) override
    {
        QTabBar::tabInserted(index);
        refit();
    }

    void tabRemoved(int index) override
    {
        QTabBar::tabRemoved(index);
        refit();
    }

private:
    int widthOf(const QString& text) const
    {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, fontMetrics().horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
        return widest;
    }

    // The caption, or broken at the blank that makes its two lines the
    // most even.
    QString caption(int index, bool twoLines) const
    {
        const QString text = tabText(index);
        if (!twoLines)
            return text;
        QString best = text;
        int bestWidth = widthOf(text);
        // Each blank is tried in turn, and the break with the narrowest widest line stays. With
        // letters of equal width "aa bb cccc" breaks before "cccc" (5 against 7). A caption
        // without a blank stays whole.
        for (qsizetype blank = text.indexOf(QLatin1Char(' ')); blank > 0; blank = text.indexOf(QLatin1Char(' '), blank + 1)) {
            QString split = text;
            split[blank] = QLatin1Char('\n');
            if (const int w = widthOf(split); w < bestWidth) {
                best = split;
                bestWidth = w;
            }
        }
        return best;
    }

    TabPadding* m_padding;
    bool m_wrap = false;
    bool m_fitting = false;
};

}

TabDialog::TabDialog(QWidget* parent)
    : QTabWidget(parent)
{
    // Set before any page is added, and resizeEvent() relies on the bar being of this type.
    setTabBar(new FittingTabBar(this));
}

QWidget* TabDialog::addPage(const QString& caption)
{
    auto* page = new QWidget;
    addTab(page, caption);
    return page;
}

void TabDialog::resizeEvent(QResizeEvent* e)
{
    // Refitted first, so that the base class places the bar by its new size hints.
    static_cast<FittingTabBar*>(tabBar())->refit();
    QTabWidget::resizeEvent(e);
}
