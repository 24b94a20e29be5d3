#pragma once
#include <QString>
#include <QStringList>

// Asking the desktop to dial a number: the stand-in for the assisted
// telephony request. The request only hands the number over; nothing
// waits for the call.
namespace Telephony {

// The results of a request, with fixed values callers compare against.
enum Result { Ok = 0, NoDialer = -2, QueueFull = -3, InvalidAddress = -4 };

class Dialer {
public:
    virtual ~Dialer() = default;
    virtual int requestMakeCall(const QString& address, const QString& application, const QString& calledParty,
                                const QString& comment) = 0;
};

// The dial command of the installation when one is set (started with an
// argument list, the number last, never through a shell), else the
// desktop's handler of tel: addresses.
class DesktopDialer : public Dialer {
public:
    int requestMakeCall(const QString& address, const QString& application, const QString& calledParty,
                        const QString& comment) override;
};

// Records what the books asked for; answers with a set result.
class FakeDialer : public Dialer {
public:
    struct Call {
        QString address, application, calledParty, comment;
    };
    int requestMakeCall(const QString& address, const QString& application, const QString& calledParty,
                        const QString& comment) override;
    void setResult(int result) { m_result = result; }
    const QList<Call>& calls() const { return m_calls; }

private:
    QList<Call> m_calls;
    int m_result = Ok;
};

// A number that may reach a dial command or a tel: address: digits with
// blanks, "+", "-", "(", ")", "." and "," (a pause) only, at least one
// digit, and no "-" first (a dial command would read it as an option).
bool isDialable(const QString& number);

// The dialer in use; nullptr puts back the desktop's.
void setDialer(Dialer* dialer);
Dialer& dialer();
// Checks the number, then asks the dialer in use: 0, -2, -3 or -4.
int requestMakeCall(const QString& address, const QString& application, const QString& calledParty,
                    const QString& comment);

}
