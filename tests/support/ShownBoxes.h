#pragma once
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <source_location>

// What the scripted dialogs showed, read so that a box that never came fails
// the test at the caller's line and reads as empty, instead of ending the
// test program on a read past the end of the list.
namespace ShownBoxes {

inline FakeDialogs::Shown none(const char* what, const std::source_location& at)
{
    ADD_FAILURE_AT(at.file_name(), int(at.line())) << "no " << what << " was shown";
    return {};
}

// The last box of any kind (message, input, file, colour, font, print, preview, spelling).
inline FakeDialogs::Shown last(const FakeDialogs& dialogs,
                               const std::source_location& at = std::source_location::current())
{
    return dialogs.shown().isEmpty() ? none("box", at) : dialogs.shown().last();
}

inline FakeDialogs::Shown lastMessage(const FakeDialogs& dialogs,
                                      const std::source_location& at = std::source_location::current())
{
    const FakeDialogs::Shown* shown = dialogs.lastMessage();
    return shown ? *shown : none("message box", at);
}

// The message box shown `index`-th, counted from 0.
inline FakeDialogs::Shown message(const FakeDialogs& dialogs, int index,
                                  const std::source_location& at = std::source_location::current())
{
    const QList<FakeDialogs::Shown> messages = dialogs.messages();
    return index >= 0 && index < messages.size() ? messages[index] : none("such message box", at);
}

inline FakeDialogs::Shown lastPreview(const FakeDialogs& dialogs,
                                      const std::source_location& at = std::source_location::current())
{
    const QList<FakeDialogs::Shown> previews = dialogs.previews();
    return previews.isEmpty() ? none("print preview", at) : previews.last();
}

}
