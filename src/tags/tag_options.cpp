/*
 * Answers the tag layer's settings from the innermost pin of the calling thread, or, without a
 * pin, live from the installed provider and the language table.
 */
#include "tags/tag_options.h"

#include "language/language_ini.h"

namespace TagOptions {
namespace {
std::function<bool()> &trimProvider()
{
    static std::function<bool()> provider;
    return provider;
}

thread_local const ReadSettings *t_pinned = nullptr;
} // namespace

void SetTrimSpacesProvider(std::function<bool()> provider)
{
    trimProvider() = std::move(provider);
}

bool TrimSpacesDuringScan()
{
    if (t_pinned)
        return t_pinned->trimSpaces;
    const auto &p = trimProvider();
    return p ? p() : false;
}

QString PictureBytesWord()
{
    if (t_pinned)
        return t_pinned->bytesWord;
    return Lang(QStringLiteral("Strings"), 38, QStringLiteral("bytes"));
}

ReadSettings CurrentReadSettings()
{
    return {TrimSpacesDuringScan(), PictureBytesWord()};
}

PinnedReadSettings::PinnedReadSettings(const ReadSettings &settings) : m_settings(settings), m_previous(t_pinned)
{
    t_pinned = &m_settings;
}

PinnedReadSettings::~PinnedReadSettings()
{
    // Putting the saved pointer back keeps nesting right only while pins end in reverse order, on
    // the thread that made them.
    t_pinned = m_previous;
}

} // namespace TagOptions
