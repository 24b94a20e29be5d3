#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// A new mail shown to the user in their own mail program, to address and
// send there. The books hand over subject, body and attachments; nothing
// is sent without the user.
namespace Mail {

struct Message {
    QStringList to;          // may be empty: the user addresses it
    QString subject;
    QString body;
    QStringList attachments; // file paths
};

// What became of a hand-over: true once a mail program took the message,
// else false with the reason for the user.
using Answer = std::function<void(bool taken, const QString& error)>;

class Client {
public:
    virtual ~Client() = default;
    // Hands the message over without waiting for the mail program; the
    // answer comes later from the event loop, never inside this call.
    virtual void compose(const Message& message, Answer answer) = 0;
};

// The message as a mailto: address (RFC 6068), every text %-escaped byte
// for byte from its UTF-8.
QString mailtoUri(const Message& message);
// The system hands one program argument of at most 128 KB to a program
// (the helper passes the address on whole); longer ones cannot be sent.
constexpr int MaxUriLength = 128 * 1024 - 1;
bool fitsHandOver(const Message& message);
// The addresses of one recipient as stored: the value itself, or, for a
// "mailto:" value, only its addresses (decoded, split at commas), never its
// query.
QStringList recipientsOf(const QString& to);

// The desktop's mail program through xdg-email, started with an argument
// list so no text of the mail reaches a shell.
// The helper's exit code is its answer: one that is not 0 means no mail
// program took the message (none set up on the desktop, or it refused).
class XdgEmailClient : public Client {
public:
    void compose(const Message& message, Answer answer) override;
    // The arguments after the program name.
    static QStringList arguments(const Message& message);
};

// Records what the books asked for; answers with a set result from the
// event loop, as the helper does. Answers still due when it goes are dropped.
class FakeClient : public Client {
public:
    void compose(const Message& message, Answer answer) override;
    // A failure answers with this reason.
    void setFails(bool fails) { m_fails = fails; }
    const QList<Message>& composed() const { return m_composed; }
    void clear() { m_composed.clear(); }

private:
    QList<Message> m_composed;
    bool m_fails = false;
    QObject m_answers;
};

// The words of a hand-over no mail program took.
QString notTakenText();

// The client in use; nullptr puts back the real one.
void setClient(Client* client);
Client& client();
// compose() on the client in use.
void compose(const Message& message, Answer answer);
// The same from a window: a message no mail program took is told in a box
// over that window once the answer comes (nothing when it is gone by then).
void composeFrom(QWidget* window, const Message& message);

}
