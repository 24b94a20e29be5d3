/*
 * Runs the current test a second time in a forked child that gives up root and executes this same
 * program with a filter for that one test. The child's output goes to a file in a temporary home;
 * the parent polls for its end, then judges the outcome by exit status and text together. The
 * child is no longer root, so the same call made there returns Here and the body runs.
 */
#include "support/AsAnotherUser.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace AsAnotherUser {

namespace {

constexpr uid_t Nobody = 65534;
constexpr int CannotDrop = 77;

}

Outcome rerunCurrentTest(QString* output)
{
    if (::geteuid() != 0)
        return Outcome::Here;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return Outcome::Unavailable;
    QTemporaryDir home;
    if (!home.isValid())
        return Outcome::Unavailable;
    const QByteArray homePath = QFile::encodeName(home.path());
    // Root made this folder, so without the new owner the child could not use its own home.
    if (::chown(homePath.constData(), Nobody, Nobody) != 0)
        return Outcome::Unavailable;
    const QByteArray log = homePath + "/saida.txt";

    // Everything the child needs is made before the fork: after it, only
    // plain system calls.
    std::vector<std::string> args{"/proc/self/exe",
                                  std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
    std::vector<std::string> env;
    // Entries that would point the child at the parent's folders are dropped; HOME and TMPDIR are
    // set anew below.
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        for (const char* own : {"HOME=", "TMPDIR=", "XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=",
                                "XDG_CONFIG_HOME=", "CORVANE_FOLDER="})
            if (entry.rfind(own, 0) == 0)
                goto skip;
        env.push_back(entry);
    skip:;
    }
    env.push_back("HOME=" + homePath.toStdString());
    env.push_back("TMPDIR=" + homePath.toStdString());
    // These pointers lead into the strings of args, which must stay unchanged until execve.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        return Outcome::Unavailable;
    if (child == 0) {
        // Opened while still root. O_CLOEXEC closes fd at execve, but its copies on 1 and 2 stay
        // open.
        const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::fchown(fd, Nobody, Nobody) != 0)
            ::_exit(CannotDrop);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // Groups and gid go first: after setuid the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0 || ::geteuid() == 0)
            ::_exit(CannotDrop);
        if (::chdir(homePath.constData()) != 0)
            ::_exit(CannotDrop);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(CannotDrop);
    }
    int status = 0;
    bool ended = false;
    // At most 5000 polls of 20 ms, about 100 seconds, before the child is killed and counted as
    // failed.
    for (int waited = 0; waited < 100000 && !ended; waited += 20) {
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        ended = r == child || (r < 0 && errno != EINTR);
        if (!ended)
            QThread::msleep(20);
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    QString said;
    QFile text(QFile::decodeName(log));
    if (text.open(QIODevice::ReadOnly))
        said = QString::fromUtf8(text.readAll());
    if (output)
        *output = said;
    if (!ended)
        return Outcome::Failed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == CannotDrop)
        return Outcome::Unavailable;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Outcome::Failed;
    // A skipped test also exits with 0, so only the text tells it from a pass.
    if (said.contains(QLatin1String("[  SKIPPED ] 1 test")))
        return Outcome::Unavailable;
    // Exactly this one test ran there.
    return said.contains(QLatin1String("[  PASSED  ] 1 test.")) ? Outcome::Passed : Outcome::Failed;
}

}
