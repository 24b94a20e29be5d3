#pragma once
#include "platform/forms/Owners.h"

#include <QStringList>
#include <cstddef>
#include <functional>
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// Button sets, icons and answers of the suite's message boxes. Each has a fixed
// number and a style is their sum, so it reads as one number (33 = OK/Cancel + question).
namespace Msg {
enum Style {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    // "Salvar", "Descartar", "Cancelar": what becomes of a record being typed.
    SaveDiscardCancel = 6,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512,
};
enum Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, Save = 8, Discard = 9 };
}

struct FileDialogRequest {
    QString title;
    QString filter;      // "Imagens (*.bmp *.jpg)|*.bmp;*.jpg" or Qt's own "Imagens (*.bmp *.jpg)"
    QString folder;
    QString fileName;
    int filterIndex = 0;  // the filter chosen when the dialog opens, 0 the first
};

// A print preview's job: paints every page onto the device it is given (the
// preview, a printer, a PDF file) and gives the number of pages, or -1 with
// *error set when it could not.
struct PrintJob {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QWidget* parent = nullptr;
    std::function<int(QPagedPaintDevice& device, QString* error)> paint;
};

enum class PreviewResult { Printed, Closed, Failed };

// The spelling dialog: an unknown word in its sentence, with suggestions.
struct SpellQuestion {
    QString word;
    QString sentence;
    QStringList suggestions;
    // Where the word stands in the sentence, so the dialog can mark it.
    int wordStart = -1;
};
struct SpellAnswer {
    enum Action { Change, ChangeAll, Ignore, IgnoreAll, Cancel };
    Action action = Cancel;
    QString replacement; // for Change and ChangeAll
};

// Every modal interaction goes through one provider: the real one shows Qt
// dialogs, a test installs a scripted one so nothing blocks a headless run.
// `owner` is the window that asks: the box opens over it and belongs to it.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual int msgBox(QWidget* owner, const QString& prompt, int style, const QString& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // Empty when the user cancels.
    virtual QString openFile(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual QString saveFile(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial, const QString& title) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) = 0;
    // True when the user confirms printing on the (possibly changed) printer.
    virtual bool printSetup(QWidget* owner, QPrinter& printer) = 0;
    // Shows the pages over the job's window; the user prints them or saves a
    // PDF. Closed when the user closes it without either; Failed with *error
    // set when painting or the printer failed.
    virtual PreviewResult printPreview(const PrintJob& job, QString* error) = 0;
    // Asks what to do with an unknown word; without a dialog the check is cancelled.
    virtual SpellAnswer spellWord(QWidget* owner, const SpellQuestion& question)
    {
        Q_UNUSED(owner)
        Q_UNUSED(question)
        return {};
    }
    virtual void beep() = 0;
};

namespace Dialogs {
// nullptr puts back the real dialogs.
void setProvider(DialogProvider* provider);
DialogProvider& provider();

// Default title of message and input boxes: the running program's title.
void setAppTitle(const QString& title);
QString appTitle();

// `owner` is the asking form or a control of it: the box belongs to its
// window. A box that belongs to no window (a warning before any is shown)
// says so with Forms::OwnsItself; a null owner does not compile.
int msgBox(QWidget* owner, const QString& prompt, int style = Msg::OKOnly, const QString& title = {});
// True while a box that said Forms::OwnsItself is up: a provider that checks
// owners tells such a box from one whose owner was lost.
bool ownerlessOnPurpose();
// An empty text when cancelled, as the books expect.
QString inputBox(QWidget* owner, const QString& prompt, const QString& title = {}, const QString& defaultText = {});
QString openFile(QWidget* owner, const FileDialogRequest& request);
QString saveFile(QWidget* owner, const FileDialogRequest& request);
// An empty title leaves the dialog its own.
std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial = Qt::black, const QString& title = {});
std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial);
bool printSetup(QWidget* owner, QPrinter& printer);
// Over the job's `parent`.
PreviewResult printPreview(const PrintJob& job, QString* error);
SpellAnswer spellWord(QWidget* owner, const SpellQuestion& question);
void beep();

int msgBox(Forms::OwnsItselfTag, const QString& prompt, int style = Msg::OKOnly, const QString& title = {});
QString inputBox(Forms::OwnsItselfTag, const QString& prompt, const QString& title = {}, const QString& defaultText = {});
QString openFile(Forms::OwnsItselfTag, const FileDialogRequest& request);
QString saveFile(Forms::OwnsItselfTag, const FileDialogRequest& request);
int msgBox(std::nullptr_t, const QString&, int = Msg::OKOnly, const QString& = {}) = delete;
QString inputBox(std::nullptr_t, const QString&, const QString& = {}, const QString& = {}) = delete;
QString openFile(std::nullptr_t, const FileDialogRequest&) = delete;
QString saveFile(std::nullptr_t, const FileDialogRequest&) = delete;
std::optional<QColor> chooseColor(std::nullptr_t, const QColor& = Qt::black, const QString& = {}) = delete;
std::optional<QFont> chooseFont(std::nullptr_t, const QFont&) = delete;
bool printSetup(std::nullptr_t, QPrinter&) = delete;
SpellAnswer spellWord(std::nullptr_t, const SpellQuestion&) = delete;
}

// The hourglass pointer while long work runs; restores on scope exit.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
