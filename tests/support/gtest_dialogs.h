#pragma once

#include "platform/scripted_dialogs.h"

namespace testsupport {

// A scripted dialog responder that reports every unexpected dialog, and every expected dialog that
// was never shown, as a failure of the running GoogleTest test.
//
//   testsupport::GtestDialogs dialogs;
//   dialogs.expectMessage("Save changes", Dialogs::Yes);
//   ... run the code ...
class GtestDialogs : public ScriptedDialogs {
public:
    GtestDialogs();
};

} // namespace testsupport
