#pragma once

// The process's peak memory, for tests that a reader stays within its bounds whatever its input
// asks for.

#include <QtGlobal>

#include <functional>

namespace testsupport {

// How far this process's peak resident memory rose above its use before f ran, in bytes; -1 where
// the system does not tell it (or cannot set the peak back).
qint64 peakMemoryGrowth(const std::function<void()> &f);

} // namespace testsupport
