#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// Asking the computer to shut down with the installation's command
// (corvane.ini, sistema/desligar), run as an argument list, never through a
// shell. A request that cannot run, or that the system refuses, is told by
// failed() with the reason.
namespace SystemShutdown {

class Service : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // While a request runs, no other is started.
    virtual bool isRunning() const = 0;
    virtual void request() = 0;

signals:
    void failed(const QString& reason);
};

// Runs the command of the settings and watches how it ends.
class CommandService : public Service {
    Q_OBJECT
public:
    explicit CommandService(QObject* parent = nullptr);
    bool isRunning() const override;
    void request() override;
    // The command's program and arguments; empty when the setting is empty.
    static QStringList commandLine(const QString& setting);

private:
    QProcess* m_process = nullptr;
};

// Counts requests; refuses when told to (tests).
class FakeService : public Service {
    Q_OBJECT
public:
    bool isRunning() const override { return m_running; }
    void request() override;
    void setRunning(bool running) { m_running = running; }
    void failWith(const QString& reason) { m_failure = reason; }
    int requests() const { return m_requests; }

private:
    bool m_running = false;
    QString m_failure;
    int m_requests = 0;
};

void setService(Service* service);
Service& service();

}
