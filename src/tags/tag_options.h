#pragma once

#include <functional>

// Live options of the tag layer. The Options window installs a provider that answers from its
// check box at the moment of the call; without a provider the option is off.
namespace TagOptions {

// "Trim spaces during the scan" (the Options window's cbRemoveSpaces).
void SetTrimSpacesProvider(std::function<bool()> provider);
bool TrimSpacesDuringScan();

} // namespace TagOptions
