#pragma once

#include "formats/import_limits.h"

namespace testsupport {

// Sets the rows holding an item an import takes (SetImportItemLimit) for the lifetime of the object,
// so that a small file reaches the limit.
class ScopedImportItemLimit {
public:
    explicit ScopedImportItemLimit(qint64 items) { SetImportItemLimit(items); }
    ~ScopedImportItemLimit() { SetImportItemLimit(0); }
    ScopedImportItemLimit(const ScopedImportItemLimit &) = delete;
    ScopedImportItemLimit &operator=(const ScopedImportItemLimit &) = delete;
};

} // namespace testsupport
