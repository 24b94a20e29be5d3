/*
 * Shows the program's boxes (messages, text entry, files, colours, fonts, printing, spelling)
 * through one replaceable provider. The functions in Dialogs turn an asking control into its
 * window, give an untitled message or input box the application's title, and pass the call on to
 * the provider set from outside or, without one, to the built-in Qt one. The variants without an
 * owner raise a flag while their box is up, so that a deliberate lack of owner can be told from an
 * accidental one. The provider pointer, the title and that flag are shared by the whole process.
 */
#include "platform/forms/Dialogs.h"

#include "platform/forms/FileDialogModel.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QAction>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QListWidget>
#include <QLabel>
#include <QGridLayout>
#include <QDialog>
#include <QPrinter>
#include <QToolBar>
#include <QPointer>

namespace {

// The sentence with the word it asks about in bold red, the rest as typed.
QString markedSentence(const SpellQuestion& q)
{
    // The position is checked before it is used: a negative start, a word running past the end or
    // other text at that place gives the whole sentence unmarked. In "uma caza azul" the word
    // "caza" starts at 4 and ends at 8 of 13, so the sentence is cut into "uma ", "caza" and "
    // azul".
    const int at = q.wordStart;
    if (at < 0 || at + q.word.size() > q.sentence.size() || q.sentence.mid(at, q.word.size()) != q.word)
        return q.sentence.toHtmlEscaped();
    // Each piece is escaped on its own because the label shows rich text: a "<" in the sentence
    // must appear as typed, while the tags around the word must still work as tags.
    return q.sentence.left(at).toHtmlEscaped() + QStringLiteral("<b><font color=\"#c00000\">")
           + q.word.toHtmlEscaped() + QStringLiteral("</font></b>") + q.sentence.mid(at + q.word.size()).toHtmlEscaped();
}

// Filters may come as "Text|pattern;pattern|Text|pattern": Qt wants "Text (pattern pattern);;...".
QString qtFilter(const QString& filter)
{
    // Without a bar the filter is taken to be in Qt's form already.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // The parts are read in pairs, text then patterns; a last text without its patterns is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString text = parts[i];
        // Qt matches files by what stands in the brackets, so brackets already in the text give
        // way to the real patterns: "Imagens (*.bmp)|*.bmp;*.png" becomes "Imagens (*.bmp *.png)".
        if (!text.contains(QLatin1Char('(')))
            text += QStringLiteral(" (%1)").arg(patterns);
        else
            text = text.left(text.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (%1)").arg(patterns);
        out << text;
    }
    return out.join(QStringLiteral(";;"));
}

// The window a box belongs to: the asking control's window.
QWidget* windowOf(QWidget* owner)
{
    return owner ? owner->window() : nullptr;
}

class QtDialogs final : public DialogProvider {
public:
    int msgBox(QWidget* owner, const QString& prompt, int style, const QString& title) override
    {
        QMessageBox box(windowOf(owner));
        // A title and a close button only: without the customise hint the
        // desktop adds minimise and maximise buttons.
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);
        box.setWindowTitle(title);
        box.setText(prompt);
        // The style packs three choices into one number: bits 4 to 6 pick the icon, the low three
        // bits the set of buttons, bits 8 and 9 the default button. An icon value without a case
        // here leaves the box without an icon.
        switch (style & 0x70) {
        case Msg::Critical: box.setIcon(QMessageBox::Critical); break;
        case Msg::Question: box.setIcon(QMessageBox::Question); break;
        case Msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Msg::Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { QMessageBox::StandardButton qt; int answer; };
        // Pairs each Qt button with the answer callers expect. The order counts, since the default
        // button is chosen by its position in this list.
        QList<B> buttons;
        switch (style & 7) {
        case Msg::OKCancel: buttons = {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}}; break;
        case Msg::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
            break;
        case Msg::YesNoCancel:
            buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
            break;
        case Msg::YesNo: buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}}; break;
        case Msg::RetryCancel: buttons = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}}; break;
        case Msg::SaveDiscardCancel:
            buttons = {{QMessageBox::Save, Msg::Save}, {QMessageBox::Discard, Msg::Discard}, {QMessageBox::Cancel, Msg::Cancel}};
            break;
        default: buttons = {{QMessageBox::Ok, Msg::OK}}; break;
        }
        QMessageBox::StandardButtons set;
        for (const B& b : buttons)
            set |= b.qt;
        // The buttons exist only from here on, so their captions and the default can be set only
        // after this call.
        box.setStandardButtons(set);
        // The toolkit's own words give "Cancelar" no Alt letter, unlike "&Sim" and "&Não".
        if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
            cancel->setText(QStringLiteral("&Cancelar"));
        if (QAbstractButton* save = box.button(QMessageBox::Save))
            save->setText(QStringLiteral("&Salvar"));
        if (QAbstractButton* discard = box.button(QMessageBox::Discard))
            discard->setText(QStringLiteral("&Descartar"));
        // 0x000, 0x100 and 0x200 give positions 0, 1 and 2: with Yes and No, 0x100 makes No the
        // default. A position past the last button sets none and leaves the choice to Qt.
        const int def = (style & 0x300) >> 8;
        if (def < buttons.size())
            box.setDefaultButton(buttons[def].qt);
        const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const B& b : buttons)
            if (b.qt == clicked)
                return b.answer;
        // Closing the box counts as its cancel button, or OK when it has none.
        for (const B& b : buttons)
            if (b.answer == Msg::Cancel)
                return Msg::Cancel;
        return buttons.size() == 1 ? buttons.front().answer : Msg::Cancel;
    }

    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& defaultText) override
    {
        // Tells an OK on an empty text, which returns an empty string, from a cancel, which
        // returns nullopt.
        bool ok = false;
        const QString text = QInputDialog::getText(windowOf(owner), title, prompt, QLineEdit::Normal, defaultText, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    QString openFile(QWidget* owner, const FileDialogRequest& r) override
    {
        return fileDialog(owner, r, QFileDialog::AcceptOpen);
    }

    QString saveFile(QWidget* owner, const FileDialogRequest& r) override
    {
        return fileDialog(owner, r, QFileDialog::AcceptSave);
    }

    static QString fileDialog(QWidget* owner, const FileDialogRequest& r, QFileDialog::AcceptMode mode)
    {
        // Converted once, because the entry selected below must match the text the dialog was
        // given.
        const QString filter = qtFilter(r.filter);
        QFileDialog dialog(windowOf(owner), r.title, QDir(r.folder).filePath(r.fileName), filter);
        speakPortuguese(dialog);
        dialog.setAcceptMode(mode);
        // Opening takes only a file that exists; saving also takes a new name.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // The index counts from 0 over the converted entries. Out of range it yields an empty
        // string, and the dialog keeps its own selection.
        const QString chosen = filter.split(QStringLiteral(";;")).value(r.filterIndex);
        if (!chosen.isEmpty())
            dialog.selectNameFilter(chosen);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles().value(0);
    }

    std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial, const QString& title) override
    {
        // A cancelled colour box comes back as an invalid colour.
        const QColor c = QColorDialog::getColor(initial, windowOf(owner), title);
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override
    {
        bool ok = false;
        // On cancel Qt returns the initial font, so only the flag tells a cancel from choosing the
        // same font again.
        const QFont f = QFontDialog::getFont(&ok, initial, windowOf(owner));
        if (!ok)
            return std::nullopt;
        return f;
    }

    bool printSetup(QWidget* owner, QPrinter& printer) override
    {
        // The dialog works on the caller's printer, so the accepted settings are found there;
        // nothing is printed here.
        QPrintDialog dialog(&printer, windowOf(owner));
        return dialog.exec() == QDialog::Accepted;
    }

    PreviewResult printPreview(const PrintJob& job, QString* error) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(job.orientation);
        printer.setDocName(job.title);
        QPrintPreviewDialog dialog(&printer, windowOf(job.parent));
        dialog.setWindowTitle(job.title);
        // The two handlers below write these locals by reference while the dialog is up, and they
        // are read once it has closed.
        QString failure;
        bool savedPdf = false;
        // Qt asks for the pages each time the preview is rebuilt and again for printing, so the
        // job must be able to paint more than once. A negative result means failure, and the first
        // reason given is kept.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
            QString why;
            if (job.paint(*target, &why) < 0 && failure.isEmpty())
                failure = why;
        });
        // This is the toolbar Qt builds inside its preview dialog; if none is found, the preview
        // works without the PDF button.
        if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
            QAction* save = bar->addAction(QStringLiteral("Salvar PDF"));
            QObject::connect(save, &QAction::triggered, &dialog, [&] {
                // Asks through the provider in use, so a replaced provider answers this file
                // question too.
                const QString path = Dialogs::saveFile(&dialog, {QStringLiteral("Salvar PDF"),
                                                        QStringLiteral("Documento PDF (*.pdf)"), {}, job.title + QStringLiteral(".pdf")});
                if (path.isEmpty())
                    return;
                QPdfWriter pdf(path);
                pdf.setTitle(job.title);
                // Taken at the moment of saving, so the PDF gets the page size, margins and
                // orientation the preview's printer has by then. It must be set before painting
                // starts.
                pdf.setPageLayout(printer.pageLayout());
                QString why;
                if (job.paint(pdf, &why) < 0)
                    failure = why;
                // Saving closes the preview as accepted. The flag keeps the printer's state, which
                // says nothing about the PDF, out of the check after exec().
                savedPdf = true;
                dialog.accept();
            });
        }
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // A painting failure is reported however the dialog was closed, and goes before the
        // printer's own error.
        if (!failure.isEmpty()) {
            if (error)
                *error = failure;
            return PreviewResult::Failed;
        }
        if (accepted && !savedPdf && printer.printerState() == QPrinter::Error) {
            if (error)
                *error = QStringLiteral("A impressora não pôde imprimir o relatório \"%1\".").arg(job.title);
            return PreviewResult::Failed;
        }
        return accepted ? PreviewResult::Printed : PreviewResult::Closed;
    }

    SpellAnswer spellWord(QWidget* owner, const SpellQuestion& question) override
    {
        QDialog dialog(windowOf(owner));
        dialog.setWindowTitle(QStringLiteral("Verificar Ortografia"));
        auto* layout = new QGridLayout(&dialog);
        auto* sentence = new QLabel(&dialog);
        sentence->setWordWrap(true);
        sentence->setTextFormat(Qt::RichText);
        sentence->setText(markedSentence(question));
        layout->addWidget(new QLabel(QStringLiteral("Não consta do dicionário:"), &dialog), 0, 0, 1, 2);
        layout->addWidget(sentence, 1, 0, 1, 2);
        layout->addWidget(new QLabel(QStringLiteral("Alterar para:"), &dialog), 2, 0, 1, 2);
        // Starts with the first suggestion, or with the word itself when there are none.
        auto* change = new QLineEdit(question.suggestions.value(0, question.word), &dialog);
        layout->addWidget(change, 3, 0);
        auto* list = new QListWidget(&dialog);
        list->addItems(question.suggestions);
        layout->addWidget(list, 4, 0);
        // Picking a suggestion overwrites the edit box. The buttons read only that box, so a text
        // typed afterwards is the one returned.
        QObject::connect(list, &QListWidget::currentTextChanged, change, &QLineEdit::setText);
        auto* buttons = new QVBoxLayout;
        SpellAnswer answer;
        const std::pair<const char*, SpellAnswer::Action> actions[] = {
            {"Alterar", SpellAnswer::Change},         {"Alterar Todas", SpellAnswer::ChangeAll},
            {"Ignorar", SpellAnswer::Ignore},         {"Ignorar Todas", SpellAnswer::IgnoreAll},
            {"Cancelar", SpellAnswer::Cancel},
        };
        // Every button accepts the dialog, "Cancelar" included, and its action tells them apart.
        // Closing the dialog in another way returns a default answer instead.
        for (const auto& [caption, action] : actions) {
            auto* b = new QPushButton(QString::fromUtf8(caption), &dialog);
            // A plain copy, because a C++17 lambda cannot capture a structured binding.
            const SpellAnswer::Action a = action;
            QObject::connect(b, &QPushButton::clicked, &dialog, [&answer, &dialog, a, change] {
                answer.action = a;
                answer.replacement = change->text();
                dialog.accept();
            });
            buttons->addWidget(b);
        }
        buttons->addStretch();
        layout->addLayout(buttons, 3, 1, 2, 1);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return answer;
    }

    void beep() override { QApplication::beep(); }
};

// Null stands for the built-in provider. Being a function's static, the pointer is set up even if
// start-up code elsewhere asks for it early.
DialogProvider*& current()
{
    static DialogProvider* provider = nullptr;
    return provider;
}

QString& title()
{
    static QString value;
    return value;
}

QString orAppTitle(const QString& t)
{
    return t.isEmpty() ? Dialogs::appTitle() : t;
}

} // namespace

namespace Dialogs {

// The provider is not owned: it must live as long as it is set, and null brings the built-in one
// back.
void setProvider(DialogProvider* provider)
{
    current() = provider;
}

// The built-in provider is created on the first call and kept, even while another one is in use.
DialogProvider& provider()
{
    static QtDialogs real;
    return current() ? *current() : real;
}

void setAppTitle(const QString& t)
{
    title() = t;
}

// The fallback is read at each call, so a name given to the application later still counts.
QString appTitle()
{
    if (!title().isEmpty())
        return title();
    return QCoreApplication::applicationName();
}

// A provider thus receives a window, never the control inside it. The built-in one looks the
// window up again, which changes nothing, as a window's window() is itself.
int msgBox(QWidget* owner, const QString& prompt, int style, const QString& t)
{
    return provider().msgBox(windowOf(owner), prompt, style, orAppTitle(t));
}

namespace {
bool g_ownerlessOnPurpose = false;

// Marks the box as meant to have no window for as long as it is up.
template <typename Show>
auto onItsOwn(Show show)
{
    // The former value is put back, not false: a second such box opened while the first is up must
    // not clear the first one's mark.
    const bool outer = g_ownerlessOnPurpose;
    g_ownerlessOnPurpose = true;
    auto answer = show();
    g_ownerlessOnPurpose = outer;
    return answer;
}
}

int msgBox(Forms::OwnsItselfTag, const QString& prompt, int style, const QString& t)
{
    return onItsOwn([&] { return provider().msgBox(nullptr, prompt, style, orAppTitle(t)); });
}

QString inputBox(Forms::OwnsItselfTag, const QString& prompt, const QString& t, const QString& defaultText)
{
    return onItsOwn([&] { return provider().inputBox(nullptr, prompt, orAppTitle(t), defaultText).value_or(QString()); });
}

QString openFile(Forms::OwnsItselfTag, const FileDialogRequest& request)
{
    // The typed null picks the overload for widgets, which then runs with the mark raised.
    return onItsOwn([&] { return openFile(static_cast<QWidget*>(nullptr), request); });
}

QString saveFile(Forms::OwnsItselfTag, const FileDialogRequest& request)
{
    return onItsOwn([&] { return saveFile(static_cast<QWidget*>(nullptr), request); });
}

bool ownerlessOnPurpose()
{
    return g_ownerlessOnPurpose;
}

// A cancel and an empty entry both come back as an empty string; only the provider's own answer
// keeps them apart.
QString inputBox(QWidget* owner, const QString& prompt, const QString& t, const QString& defaultText)
{
    return provider().inputBox(windowOf(owner), prompt, orAppTitle(t), defaultText).value_or(QString());
}

QString openFile(QWidget* owner, const FileDialogRequest& request)
{
    return provider().openFile(windowOf(owner), request);
}

QString saveFile(QWidget* owner, const FileDialogRequest& request)
{
    return provider().saveFile(windowOf(owner), request);
}

std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial, const QString& title)
{
    return provider().chooseColor(windowOf(owner), initial, title);
}

std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial)
{
    return provider().chooseFont(windowOf(owner), initial);
}

bool printSetup(QWidget* owner, QPrinter& printer)
{
    return provider().printSetup(windowOf(owner), printer);
}

// The job carries its own parent, so there is no owner to resolve here.
PreviewResult printPreview(const PrintJob& job, QString* error)
{
    return provider().printPreview(job, error);
}

SpellAnswer spellWord(QWidget* owner, const SpellQuestion& question)
{
    return provider().spellWord(windowOf(owner), question);
}

void beep()
{
    provider().beep();
}

} // namespace Dialogs

// Qt keeps override cursors on a stack, so busy pointers may nest, and the normal pointer returns
// when the last one ends. Without a widget application there is no pointer to change.
BusyPointer::BusyPointer()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

// The same test as in the constructor, so that each cursor pushed is popped once; the application
// must therefore outlive the object.
BusyPointer::~BusyPointer()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}
