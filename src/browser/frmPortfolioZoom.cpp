// Enlarging and reducing the shown picture; the file is never touched.
#include "browser/frmPortfolio.h"

#include "browser/Module1.h"
#include "browser/ZoomRules.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ToolBar.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

// Every entry ends in zoomStep, zoomToRatio or mnujanela_Click, so the menu itself knows nothing
// but the factor or ratio it passes on.
void frmPortfolio::buildZoomMenu()
{
    mnuzoom = new QMenu(QStringLiteral("Zoom"), this);
    mnuzoom->setObjectName(QStringLiteral("mnuzoom"));
    // An empty key leaves the entry without a shortcut, as the ratio entries in the two submenus
    // do.
    auto item = [this](QMenu* menu, const QString& caption, const char* name, const QKeySequence& key,
                       std::function<void()> handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // The keys work with the popup closed too.
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    mnuzoomais = item(mnuzoom, QStringLiteral("Zoom +"), "mnuzoomais", QKeySequence(Qt::Key_F2), [this] { zoomStep(ZoomRules::Step); });
    mnuzoomenos = item(mnuzoom, QStringLiteral("Zoom - "), "mnuzoomenos", QKeySequence(Qt::Key_F3),
                       [this] { zoomStep(1.0 / ZoomRules::Step); });
    mnuaumenta = mnuzoom->addMenu(QStringLiteral("Aumentar..."));
    mnuaumenta->setObjectName(QStringLiteral("mnuaumenta"));
    mnureduz = mnuzoom->addMenu(QStringLiteral("Reduzir..."));
    mnureduz->setObjectName(QStringLiteral("mnureduz"));
    // For n = 4 the pair is "4 : 1" with ratio 4.0 and "1 : 4" with ratio 0.25. The lambdas copy
    // n, because the loop variable is gone by the time an entry is chosen.
    for (int n = 2; n <= 7; ++n) {
        item(mnuaumenta, QStringLiteral("%1 : 1").arg(n), "mnuaumentaItem", {}, [this, n] { zoomToRatio(n); });
        item(mnureduz, QStringLiteral("1 : %1").arg(n), "mnureduzItem", {}, [this, n] { zoomToRatio(1.0 / n); });
    }
    mnujanela = item(mnuzoom, QStringLiteral("Tamanho da Janela"), "mnujanela", QKeySequence(Qt::CTRL | Qt::Key_J),
                     [this] { mnujanela_Click(); });
    muatual = item(mnuzoom, QStringLiteral("Tamanho Atual"), "muatual", QKeySequence(Qt::CTRL | Qt::Key_A),
                   [this] { zoomToRatio(1.0); });
    connect(ctbpesquisa, &ToolButton::clicked, this, &frmPortfolio::ctbpesquisa_Click);
}

// popup returns at once; the chosen entry acts later, through its triggered signal.
void frmPortfolio::ctbpesquisa_Click()
{
    lblStatus->clear();
    mnuzoom->popup(QCursor::pos());
}

// The factor applies to the size on show, so repeated steps multiply. When ZoomRules gives no size
// the box keeps the one it has and is only placed again.
void frmPortfolio::zoomStep(double factor)
{
    Image1->setStretch(true);
    if (const auto next = ZoomRules::scaled(Image1->size(), factor))
        Image1->resize(*next);
    placeZoomed(true);
}

// The ratio applies to the picture's own size, so earlier zooming does not matter: 800 x 600 at
// 0.5 asks for 400 x 300. Without a picture nothing changes.
void frmPortfolio::zoomToRatio(double ratio)
{
    const QSize own = Image1->picture().size();
    if (own.isEmpty())
        return;
    Image1->setStretch(true);
    if (const auto next = ZoomRules::scaled(own, ratio))
        Image1->resize(*next);
    placeZoomed(true);
}

// Works from the size Image1 has now, so callers resize first. With setMode false the scroll mode
// stays as it was.
void frmPortfolio::placeZoomed(bool setMode)
{
    const ZoomRules::Placement p = ZoomRules::place(Image1->size(), PictImagem->size());
    Image1->move(p.topLeft);
    if (setMode)
        ssScroll1->setScrollMode(p.scrollMode);
}

// Mode 0 replaces whatever scroll mode an earlier zoom left through placeZoomed.
void frmPortfolio::mnujanela_Click()
{
    Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
    ssScroll1->setScrollMode(0);
}

void frmPortfolio::Image1_MouseUp(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        zoomStep(ZoomRules::Step);
    else if (Button == Qt::RightButton)
        zoomStep(1.0 / ZoomRules::Step);
}
