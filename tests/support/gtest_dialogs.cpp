/*
 * Passes each fault the scripted dialogs report to GoogleTest as a non-fatal failure.
 */
#include "support/gtest_dialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

GtestDialogs::GtestDialogs() : ScriptedDialogs([](const QString &what) { ADD_FAILURE() << what.toStdString(); }) {}

} // namespace testsupport
