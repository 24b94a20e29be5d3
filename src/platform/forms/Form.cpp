#include "platform/forms/Form.h"

#include "platform/forms/FocusChain.h"

#include <QApplication>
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

bool Form::unloadWithMode(int mode)
{
    if (m_unloading)
        return true;
    // A handler that unloads all forms reaches its own form again: that
    // unload is already under way, so the second one is refused.
    if (m_runningUnload)
        return false;
    bool cancel = false;
    m_runningUnload = true;
    Form_QueryUnload(cancel, mode);
    if (!cancel)
        Form_Unload(cancel);
    m_runningUnload = false;
    if (cancel)
        return false;
    m_unloading = true;
    FormRegistry::instance().forget(this);
    hide();
    emit unloaded();
    deleteLater();
    return true;
}

void Form::showModeless()
{
    m_modal = false;
    show();
    raise();
    activateWindow();
}

void Form::showModal()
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
    activateWindow();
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

void Form::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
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
    // Enter that no field took presses the button drawn as the default one.
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
            for (QPushButton* b : findChildren<QPushButton*>()) {
                if (b->isDefault() && b->isEnabled() && b->isVisibleTo(this) && b->window() == this) {
                    b->click();
                    return true;
                }
            }
        }
    }
    return QWidget::event(e);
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
    if (m_unloading || unloadWithMode(0))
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
}

Form* FormRegistry::byName(const QString& name) const
{
    for (Form* f : m_order)
        if (f->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

bool FormRegistry::unloadAll()
{
    while (!m_order.isEmpty()) {
        Form* last = m_order.last();
        if (!last->unload())
            return false;
    }
    return true;
}
