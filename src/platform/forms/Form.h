#pragma once
#include "platform/forms/CloseRequests.h"
#include "platform/forms/Owners.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <typeindex>

// A window of the suite. Each form class has one default instance, created
// and loaded by its first reference (Forms::get<T>()), destroyed by unload;
// the next reference loads a fresh one.


// A form that is not a program's main window is owned by the window that
// opens it, which names itself when it shows it: the desktop keeps it over
// that window, it opens centred on it, Escape is its "Cancelar", and its
// owner's close ends it first through that road. A window that lives on its
// own (a main window, the alarm, a reminder shown at start) owns itself.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs the unload handlers; false when the form refused to go.
    bool unload();
    bool isUnloading() const { return m_unloading; }
    // True while the unload handlers run; a second unload then is refused.
    bool isRunningUnload() const { return m_runningUnload; }

    // Shows the window over `owner`, the window that opens it; a window that
    // lives on its own passes Forms::OwnsItself. A null owner is a caller's
    // fault: the window then shows on its own, and the fault is noted
    // (Forms::takeOwnerless) so a test fails on it.
    using OwnsItselfTag = Forms::OwnsItselfTag;
    void showModeless(Form* owner);
    void showModeless(OwnsItselfTag);
    void showModeless(std::nullptr_t) = delete;
    // Blocks until the form is hidden or unloaded (a test hook makes it return at once).
    void showModal(Form* owner);
    void showModal(OwnsItselfTag);
    void showModal(std::nullptr_t) = delete;
    // Names the owner before the window is shown by other means; a shown
    // window moves over to it.
    void setOwner(Form* owner);
    void setOwner(OwnsItselfTag);
    void setOwner(std::nullptr_t) = delete;
    bool isShownModal() const { return m_modal; }

    // Raises a shown window above the suite's other windows and gives it the
    // focus; a minimised one comes back as it was before. A window that is
    // not shown stays hidden (false): only a show names its owner.
    bool bringToFront();

    // A program's main window (a book, the launcher bar, a plug-in's
    // window) belongs to no other window.
    void setMainWindow(bool main) { m_main = main; }
    bool isMainWindow() const { return m_main; }
    // The window that opened this one, as its opener named it; none for a
    // window that owns itself.
    Form* owner() const { return m_owner; }

    // The button that is this window's "Cancelar", where its close box
    // does something else; Escape and the owner's close press it.
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }
    // Ends the window as its "Cancelar" does (its close box when it names
    // no button); true when it is no longer shown.
    virtual bool cancelDialog();

    void setVisible(bool visible) override;

    // A control of this form by its name, letter case ignored.
    QWidget* control(const QString& name) const;
    QObject* member(const QString& name) const;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& text) { setWindowTitle(text); }

    int helpContextId() const { return m_helpContextId; }
    void setHelpContextId(int id) { m_helpContextId = id; }

    // Whether the window can go now, asked by a direct call on every road
    // that unloads it (its close box, code, a close of all windows, which
    // asks every window before any goes): each check stores what it holds,
    // or tells the user why it cannot and answers false, which keeps the
    // window. The window's data controls add their check; one lives as long
    // as its `context`.
    void addCloseCheck(QObject* context, std::function<bool()> check);
    bool settleBeforeClose();

signals:
    void activated();
    void hidden();
    void unloaded();

protected:
    // A check kept the window: it shows that what it holds is still to be saved.
    virtual void closeRefused() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // unloadMode: 0 the window's close box, 1 code.
    virtual void Form_QueryUnload(bool& cancel, int unloadMode) { Q_UNUSED(cancel) Q_UNUSED(unloadMode) }
    virtual void Form_Unload(bool& cancel) { Q_UNUSED(cancel) }

    bool event(QEvent* e) override;
    // Tab passes over controls that lie under another (FocusChain).
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    friend class FormRegistry;
    bool unloadWithMode(int mode);
    void runLoad();
    // Puts the window over its named owner; `showing` when it is about to be shown.
    void applyOwner(bool showing);
    void placeOverOwner();
    void nameOwner(Form* owner);
    void showNamed();
    void showModalNamed();
    bool endOwnedWindows();
    void focusFirstField();
    void takeFocus();
    bool pressButtonForKey(int key);

    bool m_unloading = false;
    bool m_runningUnload = false;
    bool m_modal = false;
    bool m_main = false;
    bool m_placedOverOwner = false;
    bool m_endingOwned = false;
    bool m_inCloseEvent = false;
    int m_helpContextId = 0;
    bool m_dialogFlagsTaken = false;
    Qt::WindowFlags m_flagsOnItsOwn;
    QPointer<Form> m_owner;
    QPointer<QAbstractButton> m_cancelButton;
    struct CloseCheck {
        QPointer<QObject> context;
        std::function<bool()> check;
    };
    QList<CloseCheck> m_closeChecks;
};

// The loaded forms, in load order.
class FormRegistry {
public:
    static FormRegistry& instance();

    template <class T> T& get()
    {
        if (auto* f = find(std::type_index(typeid(T))))
            return *static_cast<T*>(f);
        auto* f = new T;
        add(std::type_index(typeid(T)), f);
        // A close request that comes while the load waits on something is carried out after it.
        Forms::CloseHold hold;
        f->runLoad();
        return *f;
    }

    template <class T> T* loaded() const { return static_cast<T*>(find(std::type_index(typeid(T)))); }

    const QList<Form*>& forms() const { return m_order; }
    // A loaded form by name, nothing recorded when there is none; links
    // between forms use Links::form or Links::formIfLoaded, which say whether
    // the form must be there.
    Form* byName(const QString& name) const;

    // Unloads last loaded first, a window with an owner through its
    // "Cancelar"; first every window is asked whether it can go, and none
    // goes when one refuses. Stops at a form that refuses.
    bool unloadAll();
    // Asks every loaded window, last loaded first, whether it can go now
    // (Form::settleBeforeClose); without `ownedToo`, a window still over its
    // owner is left to answer through its own "Cancelar". False when one
    // refused, having told the user why.
    bool settleAll(bool ownedToo = true);
    // The forms whose load is running, innermost last: one shown meanwhile
    // was opened by it.
    const QList<Form*>& loading() const { return m_loading; }
    // The shown forms `owner` owns, last loaded first.
    QList<Form*> ownedBy(const Form* owner) const;

    // Asked before a shown window closes when no other window of the program
    // would stay in sight (its own dialogs go with it): a window that waits
    // out of sight (an armed alarm) may ask the user first. False keeps the
    // closing window.
    void setLastShownGuard(std::function<bool(Form& closing)> guard) { m_lastShownGuard = std::move(guard); }
    // Whether `closing` is the last window of the program in sight.
    bool isLastShown(const Form& closing) const;

    // Tests: what a modal show does instead of blocking.
    void setModalHook(std::function<void(Form&)> hook) { m_modalHook = std::move(hook); }
    const std::function<void(Form&)>& modalHook() const { return m_modalHook; }

private:
    friend class Form;
    Form* find(std::type_index type) const;
    void add(std::type_index type, Form* form);
    void forget(Form* form);

    QList<QPair<std::type_index, Form*>> m_byType;
    QList<Form*> m_order;
    QList<Form*> m_loading;
    std::function<void(Form&)> m_modalHook;
    std::function<bool(Form&)> m_lastShownGuard;
};

namespace Forms {
template <class T> T& get() { return FormRegistry::instance().get<T>(); }
template <class T> T* loaded() { return FormRegistry::instance().loaded<T>(); }
inline bool isLoaded(const QString& name) { return FormRegistry::instance().byName(name) != nullptr; }
inline bool unloadAll() { return FormRegistry::instance().unloadAll(); }
}
