/*
 * Stands in for the user at each modal dialog. A call first checks that the box has an owner, then
 * logs it in m_shown, then takes the next answer from the queue for its kind, or a fixed default
 * when that queue is empty. Tests queue answers before the code under test runs and read the log
 * afterwards. A preview also paints its job for real, so painting errors come out.
 */
#include "support/FakeDialogs.h"

#include <QBuffer>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every box belongs to the window that asks; only a box told before any
// window is shown says it has none.
void expectOwner(const QWidget* owner, const QString& kind, const QString& text)
{
    // The failure is not fatal: the box is still logged and answered, and the code under test runs
    // on.
    if (!owner && !Dialogs::ownerlessOnPurpose())
        ADD_FAILURE() << "caixa sem dono (" << kind.toStdString() << "): " << text.toStdString();
}

} // namespace

QList<FakeDialogs::Shown> FakeDialogs::messages() const
{
    QList<Shown> out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("msgbox"))
            out << s;
    return out;
}

// The pointer leads into the log itself, so it holds only until the next box is logged or the log
// is cleared; null when no message box was shown.
const FakeDialogs::Shown* FakeDialogs::lastMessage() const
{
    for (int i = int(m_shown.size()) - 1; i >= 0; --i)
        if (m_shown[i].kind == QLatin1String("msgbox"))
            return &m_shown[i];
    return nullptr;
}

void FakeDialogs::clear()
{
    m_shown.clear();
    m_msg.clear();
    m_input.clear();
    m_files.clear();
    m_colors.clear();
    m_fonts.clear();
    m_prints.clear();
    m_previews.clear();
    m_beeps = 0;
}

int FakeDialogs::msgBox(QWidget* owner, const QString& prompt, int style, const QString& title)
{
    expectOwner(owner, QStringLiteral("msgbox"), prompt);
    m_shown.append({QStringLiteral("msgbox"), prompt, title, style, owner});
    // Runs after the box is logged and before the queue is read, so the hook can still queue the
    // answer to this very box.
    if (onMsgBox)
        onMsgBox(m_shown.last());
    if (!m_msg.isEmpty())
        return m_msg.dequeue();
    // Only the low three bits choose the buttons, so icon or other flags above them do not matter:
    // a style of 36 gives 4.
    switch (style & 7) {
    case Msg::AbortRetryIgnore: return Msg::Abort;
    case Msg::YesNoCancel:
    case Msg::YesNo: return Msg::Yes;
    case Msg::RetryCancel: return Msg::Retry;
    case Msg::SaveDiscardCancel: return Msg::Save;
    default: return Msg::OK;
    }
}

// The default text is ignored: with nothing queued the answer is a cancel, not that text.
std::optional<QString> FakeDialogs::inputBox(QWidget* owner, const QString& prompt, const QString& title, const QString&)
{
    expectOwner(owner, QStringLiteral("input"), prompt);
    m_shown.append({QStringLiteral("input"), prompt, title, 0, owner});
    return m_input.isEmpty() ? std::nullopt : m_input.dequeue();
}

QString FakeDialogs::openFile(QWidget* owner, const FileDialogRequest& request)
{
    expectOwner(owner, QStringLiteral("open"), request.title + QLatin1Char(' ') + request.filter);
    m_shown.append({QStringLiteral("open"), request.filter, request.title, 0, owner});
    lastFileRequest = request;
    // Open and save dialogs share one queue, so paths must be queued in the order the dialogs will
    // come, whichever kind they are.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString FakeDialogs::saveFile(QWidget* owner, const FileDialogRequest& request)
{
    expectOwner(owner, QStringLiteral("save"), request.title + QLatin1Char(' ') + request.filter);
    m_shown.append({QStringLiteral("save"), request.filter, request.title, 0, owner});
    lastFileRequest = request;
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

std::optional<QColor> FakeDialogs::chooseColor(QWidget* owner, const QColor&, const QString& title)
{
    expectOwner(owner, QStringLiteral("color"), title);
    m_shown.append({QStringLiteral("color"), {}, title, 0, owner});
    return m_colors.isEmpty() ? std::nullopt : m_colors.dequeue();
}

std::optional<QFont> FakeDialogs::chooseFont(QWidget* owner, const QFont&)
{
    expectOwner(owner, QStringLiteral("font"), {});
    m_shown.append({QStringLiteral("font"), {}, {}, 0, owner});
    return m_fonts.isEmpty() ? std::nullopt : m_fonts.dequeue();
}

// The printer is left untouched, whatever the answer.
bool FakeDialogs::printSetup(QWidget* owner, QPrinter&)
{
    expectOwner(owner, QStringLiteral("print"), {});
    m_shown.append({QStringLiteral("print"), {}, {}, 0, owner});
    return m_prints.isEmpty() ? false : m_prints.dequeue();
}

QList<FakeDialogs::Shown> FakeDialogs::previews() const
{
    QList<Shown> out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("preview"))
            out << s;
    return out;
}

PreviewResult FakeDialogs::printPreview(const PrintJob& job, QString* error)
{
    QBuffer memory;
    memory.open(QIODevice::WriteOnly);
    int pages = -1;
    // The job always gets a valid place for its error text, even when the caller passed no pointer
    // for one.
    QString why;
    {
        // The writer lives only in this block, so a file named by previewPdf is closed before the
        // call returns and a test can read it back.
        std::unique_ptr<QPdfWriter> pdf = previewPdf.isEmpty() ? std::make_unique<QPdfWriter>(&memory)
                                                               : std::make_unique<QPdfWriter>(previewPdf);
        pdf->setTitle(job.title);
        pdf->setPageOrientation(job.orientation);
        pages = job.paint(*pdf, &why);
    }
    expectOwner(job.parent, QStringLiteral("preview"), job.title);
    // Logged before the result is judged, so a failed preview is in the log too, with its negative
    // page count as the style.
    m_shown.append({QStringLiteral("preview"), {}, job.title, pages, job.parent ? job.parent->window() : nullptr});
    // A failed job returns before the queue is read, so an answer queued for it stays for the next
    // preview.
    if (pages < 0) {
        if (error)
            *error = why;
        return PreviewResult::Failed;
    }
    return m_previews.isEmpty() ? PreviewResult::Printed : m_previews.dequeue();
}

SpellAnswer FakeDialogs::spellWord(QWidget* owner, const SpellQuestion& question)
{
    // The log below keeps just the word; the whole question is kept here.
    spellQuestions.append(question);
    expectOwner(owner, QStringLiteral("spelling"), question.word);
    m_shown.append({QStringLiteral("spelling"), question.word, {}, 0, owner});
    return m_spelling.isEmpty() ? SpellAnswer() : m_spelling.dequeue();
}
