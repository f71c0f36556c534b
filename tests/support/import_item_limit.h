#pragma once

#include "formats/import_limits.h"

namespace testsupport {

// Sets a limit of the imports through set for the lifetime of the object, so that a small file
// reaches it; 0, the limit's own rule, at its end.
template<void (*set)(qint64)>
class ScopedImportLimit {
public:
    explicit ScopedImportLimit(qint64 value) { set(value); }
    ~ScopedImportLimit() { set(0); }
    ScopedImportLimit(const ScopedImportLimit &) = delete;
    ScopedImportLimit &operator=(const ScopedImportLimit &) = delete;
};

// The rows holding an item an import takes (SetImportItemLimit).
using ScopedImportItemLimit = ScopedImportLimit<SetImportItemLimit>;
// What MaxImportUnpackedBytes answers (SetImportUnpackedLimit).
using ScopedImportUnpackedLimit = ScopedImportLimit<SetImportUnpackedLimit>;

} // namespace testsupport
