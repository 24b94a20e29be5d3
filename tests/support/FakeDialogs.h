#pragma once
#include "platform/forms/Dialogs.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QQueue>
#include <QString>
#include <functional>

// Scripted answers for every modal interaction, and a log of what was asked.
// A box asked without an owner fails the running test (a box told before any
// window is shown says so, and passes).
class FakeDialogs : public DialogProvider {
public:
    struct Shown {
        QString kind;   // "msgbox", "input", "open", "save", "color", "font", "print", "preview"
        QString prompt;
        QString title;
        int style = 0;  // a preview's page count
        QPointer<QWidget> owner; // the window the asking form named
    };

    // Answers are taken in order; with none queued a message box answers its
    // first button, an input box and file dialogs cancel.
    void answerMsgBox(int answer) { m_msg.enqueue(answer); }
    void answerInput(std::optional<QString> text) { m_input.enqueue(std::move(text)); }
    void answerFile(const QString& path) { m_files.enqueue(path); }
    void answerColor(std::optional<QColor> c) { m_colors.enqueue(c); }
    void answerFont(std::optional<QFont> f) { m_fonts.enqueue(f); }
    void answerPrint(bool ok) { m_prints.enqueue(ok); }
    // A preview paints its pages into this PDF file (into memory when empty)
    // and answers as queued: with none queued the user prints.
    QString previewPdf;
    void answerPreview(PreviewResult r) { m_previews.enqueue(r); }
    QList<Shown> previews() const;
    // Runs while a message box "is shown" (e.g. to check focus at that moment).
    std::function<void(const Shown&)> onMsgBox;

    const QList<Shown>& shown() const { return m_shown; }
    // The last open or save dialog's request, whole.
    FileDialogRequest lastFileRequest;
    QList<Shown> messages() const;
    const Shown* lastMessage() const;
    int beeps() const { return m_beeps; }
    void clear();

    int msgBox(QWidget* owner, const QString& prompt, int style, const QString& title) override;
    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString openFile(QWidget* owner, const FileDialogRequest& request) override;
    QString saveFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial, const QString& title) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override;
    bool printSetup(QWidget* owner, QPrinter& printer) override;
    PreviewResult printPreview(const PrintJob& job, QString* error) override;
    // Answers of the spelling dialog, in order; with none queued it cancels.
    void answerSpelling(SpellAnswer answer) { m_spelling.enqueue(std::move(answer)); }
    SpellAnswer spellWord(QWidget* owner, const SpellQuestion& question) override;
    QList<SpellQuestion> spellQuestions;
    void beep() override { ++m_beeps; }

private:
    QList<Shown> m_shown;
    QQueue<int> m_msg;
    QQueue<std::optional<QString>> m_input;
    QQueue<QString> m_files;
    QQueue<std::optional<QColor>> m_colors;
    QQueue<std::optional<QFont>> m_fonts;
    QQueue<bool> m_prints;
    QQueue<PreviewResult> m_previews;
    QQueue<SpellAnswer> m_spelling;
    int m_beeps = 0;
};
