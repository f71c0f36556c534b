#include "tags/tag_options.h"

namespace TagOptions {
namespace {
std::function<bool()> &trimProvider()
{
    static std::function<bool()> provider;
    return provider;
}
} // namespace

void SetTrimSpacesProvider(std::function<bool()> provider)
{
    trimProvider() = std::move(provider);
}

bool TrimSpacesDuringScan()
{
    const auto &p = trimProvider();
    return p ? p() : false;
}

} // namespace TagOptions
