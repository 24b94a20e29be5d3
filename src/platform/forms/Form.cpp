#include "platform/forms/Form.h"

#include "platform/forms/FocusChain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

Form::~Form()
{
    FormRegistry::instance().forget(this);
}

bool Form::unload()
{
    return unloadWithMode(1);
}

void Form::runLoad()
{
    QList<Form*>& loading = FormRegistry::instance().m_loading;
    loading.append(this);
    Form_Load();
    loading.removeOne(this);
}

bool Form::unloadWithMode(int mode)
{
    if (m_unloading)
        return true;
    // A handler that unloads all forms reaches its own form again: that
    // unload is already under way, so the second one is refused.
    if (m_runningUnload || m_endingOwned)
        return false;
    bool cancel = false;
    m_runningUnload = true;
    // What waits out of sight asks first when this is the last window shown.
    auto& registry = FormRegistry::instance();
    if (registry.m_lastShownGuard && registry.isLastShown(*this)) {
        const auto guard = registry.m_lastShownGuard;
        cancel = !guard(*this);
    }
    // The window's own question comes first, while what it asks about is
    // still open; then the windows opened from this one go, each through its
    // own "Cancelar", so none is left half done without its owner.
    if (!cancel)
        Form_QueryUnload(cancel, mode);
    if (!cancel && !endOwnedWindows())
        cancel = true;
    // While the window can still stay: what it cannot store keeps it.
    if (!cancel && !settleBeforeClose())
        cancel = true;
    if (!cancel)
        Form_Unload(cancel);
    m_runningUnload = false;
    if (cancel)
        return false;
    m_unloading = true;
    FormRegistry::instance().forget(this);
    // Through the window system's own close, whatever road asked for the
    // unload: a program whose last window goes by its "Fechar" ends as by its
    // close box.
    if (isWindow() && isVisible() && !m_inCloseEvent)
        close();
    if (isVisible())
        hide();
    emit unloaded();
    deleteLater();
    return true;
}

void Form::addCloseCheck(QObject* context, std::function<bool()> check)
{
    m_closeChecks.append({context, std::move(check)});
}

bool Form::settleBeforeClose()
{
    // A copy: a check may add or outlive another.
    const QList<CloseCheck> checks = m_closeChecks;
    bool canGo = true;
    for (const CloseCheck& c : checks)
        if (c.context && !c.check()) {
            canGo = false;
            break;
        }
    m_closeChecks.removeIf([](const CloseCheck& c) { return !c.context; });
    if (!canGo)
        closeRefused();
    return canGo;
}

bool Form::endOwnedWindows()
{
    m_endingOwned = true;
    bool ended = true;
    QList<QPointer<Form>> owned;
    for (Form* f : FormRegistry::instance().ownedBy(this))
        owned.append(f);
    for (const QPointer<Form>& f : std::as_const(owned)) {
        if (f && !f->cancelDialog()) {
            ended = false;
            break;
        }
    }
    m_endingOwned = false;
    return ended;
}

bool Form::cancelDialog()
{
    QPointer<Form> self(this);
    if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisibleTo(this))
        m_cancelButton->click();
    else if (!m_main)
        Forms::closeOnce(this);
    return !self || self->m_unloading || !self->isVisible();
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible() && !m_main && !m_unloading)
        applyOwner(true);
    QWidget::setVisible(visible);
}

void Form::setOwner(Form* owner)
{
    if (!owner)
        Forms::noteOwnerless(this);
    nameOwner(owner);
}

void Form::setOwner(OwnsItselfTag)
{
    nameOwner(nullptr);
}

void Form::nameOwner(Form* owner)
{
    if (m_main)
        return;
    m_owner = owner;
    // A shown window keeps its place and its frame; only the window it stays over changes.
    if (isVisible() && !m_unloading)
        applyOwner(false);
}

void Form::applyOwner(bool showing)
{
    // Never under itself or one of its own windows.
    int depth = 0;
    for (Form* o = m_owner; o && depth < 32; o = o->m_owner, ++depth)
        if (o == this) {
            m_owner = nullptr;
            break;
        }
    if (m_owner && m_owner->m_unloading)
        m_owner = nullptr;
    Form* owner = m_owner;
    if (!owner) {
        // Shown on its own now, after an earlier show over another window.
        if (showing && m_dialogFlagsTaken) {
            setWindowFlags(m_flagsOnItsOwn);
            m_dialogFlagsTaken = false;
        }
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(nullptr);
        return;
    }
    // The window system keeps a dialog over the window it is transient for,
    // and gives it no minimise or maximise button.
    // A full-screen view stays as it is.
    const bool fullScreen = windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized);
    if (showing && windowType() == Qt::Window && !fullScreen) {
        m_flagsOnItsOwn = windowFlags();
        m_dialogFlagsTaken = true;
        Qt::WindowFlags flags = (windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog;
        // Decorations the form did not choose itself become a dialog's own.
        if (!(flags & Qt::CustomizeWindowHint))
            flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint);
        setWindowFlags(flags);
    }
    owner->winId();
    winId();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(owner->windowHandle());
    if (showing && !fullScreen)
        placeOverOwner();
}

void Form::placeOverOwner()
{
    // A form that put itself somewhere stays there.
    if (testAttribute(Qt::WA_Moved) && !m_placedOverOwner)
        return;
    const QRect over = m_owner->frameGeometry();
    QRect mine(QPoint(), frameGeometry().size());
    mine.moveCenter(over.center());
    if (QScreen* screen = m_owner->screen()) {
        const QRect room = screen->availableGeometry();
        mine.moveLeft(qBound(room.left(), mine.left(), qMax(room.left(), room.right() - mine.width() + 1)));
        mine.moveTop(qBound(room.top(), mine.top(), qMax(room.top(), room.bottom() - mine.height() + 1)));
    }
    move(mine.topLeft());
    m_placedOverOwner = true;
}

void Form::showModeless(Form* owner)
{
    setOwner(owner);
    showNamed();
}

void Form::showModeless(OwnsItselfTag)
{
    nameOwner(nullptr);
    showNamed();
}

void Form::showNamed()
{
    m_modal = false;
    // Back from the task bar as it was, maximised or not.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    takeFocus();
}

void Form::showModal(Form* owner)
{
    setOwner(owner);
    showModalNamed();
}

void Form::showModal(OwnsItselfTag)
{
    nameOwner(nullptr);
    showModalNamed();
}

void Form::showModalNamed()
{
    m_modal = true;
    if (const auto& hook = FormRegistry::instance().modalHook()) {
        show();
        QPointer<Form> self(this);
        hook(*this);
        if (self)
            m_modal = false;
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    takeFocus();
    QPointer<Form> self(this);
    QEventLoop loop;
    connect(this, &Form::hidden, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (self) {
        setWindowModality(Qt::NonModal);
        m_modal = false;
    }
}

bool Form::bringToFront()
{
    if (!isVisible() || m_unloading)
        return false;
    if (isMinimized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
    }
    raise();
    takeFocus();
    return true;
}

void Form::takeFocus()
{
    // activateWindow() asks nothing while the owner is active: the toolkit
    // counts a transient window active with its owner, yet the keys would
    // still go to the owner.
    QWindow* handle = windowHandle();
    if (handle && QGuiApplication::focusWindow() != handle)
        handle->requestActivate();
    else
        activateWindow();
}

QWidget* Form::control(const QString& name) const
{
    return qobject_cast<QWidget*>(member(name));
}

QObject* Form::member(const QString& name) const
{
    if (name.compare(objectName(), Qt::CaseInsensitive) == 0)
        return const_cast<Form*>(this);
    const auto children = findChildren<QObject*>();
    for (QObject* c : children)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !m_unloading) {
        Form_Activate();
        emit activated();
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (!(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) && pressButtonForKey(key->key()))
            return true;
    }
    if (e->type() == QEvent::Show && !m_unloading) {
        // Tab follows the reading order, laid when the window shows what it holds.
        FocusChain::applyOrder(this);
        focusFirstField();
    }
    return QWidget::event(e);
}

bool Form::pressButtonForKey(int key)
{
    // Keys that no field took: Enter presses the focused button or else the
    // one drawn as the default; Escape is the window's "Cancelar".
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused && focused->window() == this && focused->isEnabled()) {
            focused->click();
            return true;
        }
        // Of the default buttons in sight, the one of the page the focus is in.
        QPushButton* chosen = nullptr;
        int nearest = -1;
        QWidget* at = focusWidget();
        for (QPushButton* b : findChildren<QPushButton*>()) {
            if (!b->isDefault() || !b->isEnabled() || !b->isVisibleTo(this) || b->window() != this
                || FocusChain::isCovered(b))
                continue;
            int depth = 0;
            for (QWidget* p = b->parentWidget(); p && p != this; p = p->parentWidget())
                if (at && p->isAncestorOf(at))
                    ++depth;
            if (depth > nearest) {
                chosen = b;
                nearest = depth;
            }
        }
        if (!chosen)
            return false;
        chosen->click();
        return true;
    }
    if (key == Qt::Key_Escape && (!m_main || m_cancelButton)) {
        cancelDialog();
        return true;
    }
    return false;
}

void Form::focusFirstField()
{
    // The focus the form gave itself stays; else the first field in tab order.
    QWidget* given = focusWidget();
    if (given && given->isVisibleTo(this) && given->isEnabled() && given->window() == this)
        return;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)
            && !w->focusProxy() && !FocusChain::isCovered(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool Form::focusNextPrevChild(bool next)
{
    FocusChain::CoveredPassed pass(this);
    return QWidget::focusNextPrevChild(next);
}

void Form::closeEvent(QCloseEvent* e)
{
    // The window system's close box while code of this program waits: after it.
    if (e->spontaneous() && !m_unloading && Forms::closeMustWait(this)) {
        e->ignore();
        Forms::postClose(this);
        return;
    }
    m_inCloseEvent = true;
    const bool accepted = m_unloading || unloadWithMode(0);
    m_inCloseEvent = false;
    if (accepted)
        e->accept();
    else
        e->ignore();
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    emit hidden();
}

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

Form* FormRegistry::find(std::type_index type) const
{
    for (const auto& entry : m_byType)
        if (entry.first == type)
            return entry.second;
    return nullptr;
}

void FormRegistry::add(std::type_index type, Form* form)
{
    m_byType.append({type, form});
    m_order.append(form);
}

void FormRegistry::forget(Form* form)
{
    for (int i = 0; i < m_byType.size(); ++i)
        if (m_byType[i].second == form) {
            m_byType.removeAt(i);
            break;
        }
    m_order.removeAll(form);
    m_loading.removeAll(form);
}

QList<Form*> FormRegistry::ownedBy(const Form* owner) const
{
    QList<Form*> owned;
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it)
        if ((*it)->owner() == owner && (*it)->isVisible() && !(*it)->isUnloading())
            owned.append(*it);
    return owned;
}

bool FormRegistry::isLastShown(const Form& closing) const
{
    if (!closing.isVisible() || closing.isUnloading())
        return false;
    for (Form* f : m_order) {
        if (f == &closing || f->isUnloading() || !f->isVisible() || !f->isWindow())
            continue;
        // A window over the closing one goes with it.
        bool ownedByClosing = false;
        int depth = 0;
        for (Form* o = f->owner(); o && depth < 32; o = o->owner(), ++depth)
            if (o == &closing) {
                ownedByClosing = true;
                break;
            }
        if (!ownedByClosing)
            return false;
    }
    return true;
}

Form* FormRegistry::byName(const QString& name) const
{
    for (Form* f : m_order)
        if (f->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

bool FormRegistry::settleAll(bool ownedToo)
{
    bool all = true;
    const QList<Form*> forms = m_order;
    QList<QPointer<Form>> asked;
    for (Form* f : forms)
        asked.prepend(f);
    for (const QPointer<Form>& f : std::as_const(asked)) {
        if (!f || f->isUnloading() || (!ownedToo && f->owner() && f->isVisible()))
            continue;
        if (!f->settleBeforeClose())
            all = false;
    }
    return all;
}

bool FormRegistry::unloadAll()
{
    if (!settleAll(false))
        return false;
    while (!m_order.isEmpty()) {
        Form* last = m_order.last();
        // A window still over its owner ends as its "Cancelar" does.
        if (last->owner() && !last->owner()->isUnloading() && last->isVisible() && !last->cancelDialog())
            return false;
        if (m_order.contains(last) && !last->unload())
            return false;
    }
    return true;
}
