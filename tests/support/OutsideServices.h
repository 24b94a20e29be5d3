#pragma once
#include "platform/services/Mail.h"
#include "platform/services/MediaControl.h"
#include "platform/services/Programs.h"
#include "platform/services/Shell.h"
#include "platform/services/Shutdown.h"
#include "platform/services/Sound.h"
#include "platform/services/Telephony.h"

#include <QStringList>
#include <memory>

// Fakes of every service that reaches outside the test, and what was asked of them.
class OutsideServices {
public:
    OutsideServices();
    ~OutsideServices();
    // Requests that would have had an outside program open a folder, or the
    // root, as a file (a mail attachment, a document to open, a program to run).
    QStringList foldersAsFiles() const;

    Mail::FakeClient mail;
    Shell::FakeOpener opener;
    Programs::FakeRunner runner;
    SystemShutdown::FakeService shutdown;
    Telephony::FakeDialer dialer;
    Sound::FakePlayer sound;
    std::shared_ptr<Media::Interpreter> media;
};
