#pragma once
#include <QString>

// Paths that a folder's rights refuse are passed by root, so a test of them
// run as root runs its own body again in a child that has become another
// user (uid and gid 65534) and then started this test program anew for that
// one test. The child gets its own home and temporary folder.
namespace AsAnotherUser {

enum class Outcome {
    Here,          // this process is not root: the body runs here
    Passed,        // the child ran the test and it passed
    Failed,        // the child ran it and it failed; output says why
    Unavailable,   // the machine does not let the test become another user
};

Outcome rerunCurrentTest(QString* output);

}

// At the head of such a test: as root the body runs in the child, and this
// test passes or fails with it.
#define RUN_AS_ANOTHER_USER()                                                                                   \
    do {                                                                                                        \
        QString childOutput_;                                                                                  \
        switch (AsAnotherUser::rerunCurrentTest(&childOutput_)) {                                              \
        case AsAnotherUser::Outcome::Here:                                                                     \
            break;                                                                                             \
        case AsAnotherUser::Outcome::Passed:                                                                   \
            return;                                                                                            \
        case AsAnotherUser::Outcome::Failed:                                                                   \
            FAIL() << "as another user:\n" << childOutput_.toStdString();                                      \
        case AsAnotherUser::Outcome::Unavailable:                                                              \
            GTEST_SKIP() << "this machine does not let the test become another user";                         \
        }                                                                                                      \
    } while (false)
