#pragma once
#include <QString>
#include <QStringList>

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

class Client {
public:
    virtual ~Client() = default;
    // False (with a reason) when no mail program could be asked.
    virtual bool compose(const Message& message, QString* error) = 0;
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
class XdgEmailClient : public Client {
public:
    bool compose(const Message& message, QString* error) override;
    // The arguments after the program name.
    static QStringList arguments(const Message& message);
};

// Records what the books asked for; answers with a set result.
class FakeClient : public Client {
public:
    bool compose(const Message& message, QString* error) override;
    void setFails(bool fails) { m_fails = fails; }
    const QList<Message>& composed() const { return m_composed; }
    void clear() { m_composed.clear(); }

private:
    QList<Message> m_composed;
    bool m_fails = false;
};

// The client in use; nullptr puts back the real one.
void setClient(Client* client);
Client& client();
// compose() on the client in use.
bool compose(const Message& message, QString* error = nullptr);

}
