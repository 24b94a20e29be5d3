#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Asking the desktop to place a voice call. The request is only handed to
// the user's dialing program; nobody waits for the call.
namespace Telephony {

// The results of a call request, as the books report them.
enum Result {
    Ok = 0,
    NoDialer = -2,        // no dialing program could be asked
    QueueFull = -3,       // the dialing program takes no more requests
    InvalidNumber = -4,   // the number is not one a phone can dial
};

// Digits, "+", "-", ",", blanks and parentheses, with at least one digit.
// Anything else (a letter, a quote, a semicolon) could change what the
// dialing program does with the number.
bool isDialableNumber(const QString& number);

class Dialer {
public:
    virtual ~Dialer() = default;
    // The number has passed isDialableNumber.
    virtual int requestCall(const QString& number, const QString& app, const QString& party,
                            const QString& comment) = 0;
};

// The command of the installation's settings (the number its last
// argument, never through a shell), else a "tel:" address opened by the
// desktop.
class DesktopDialer : public Dialer {
public:
    int requestCall(const QString& number, const QString& app, const QString& party,
                    const QString& comment) override;
    // The program and its arguments for a configured command; empty when
    // the command is empty.
    static QStringList commandLine(const QString& command, const QString& number);
    // "tel:" with the number's blanks dropped and the rest percent-encoded.
    static QString telAddress(const QString& number);
};

// Records the requests that reached it and answers with a set result.
class FakeDialer : public Dialer {
public:
    struct Call {
        QString number, app, party, comment;
    };
    int requestCall(const QString& number, const QString& app, const QString& party,
                    const QString& comment) override
    {
        m_calls.append({number, app, party, comment});
        return m_result;
    }
    void setResult(int result) { m_result = result; }
    const QList<Call>& calls() const { return m_calls; }

private:
    QList<Call> m_calls;
    int m_result = Ok;
};

// The dialer in use; nullptr puts back the desktop's.
void setDialer(Dialer* dialer);

// Checks the number, then asks the dialer in use: 0, -2, -3 or -4.
int requestCall(const QString& number, const QString& app, const QString& party, const QString& comment);

}
