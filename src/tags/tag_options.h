#pragma once

#include <QString>

#include <functional>

// Live options of the tag layer. The Options window installs a provider that answers from its
// check box at the moment of the call; without a provider the option is off.
namespace TagOptions {

// "Trim spaces during the scan" (the Options window's cbRemoveSpaces).
void SetTrimSpacesProvider(std::function<bool()> provider);
bool TrimSpacesDuringScan();

// The word after a picture's size in the Image column ("bytes", from the language file).
QString PictureBytesWord();

// What the catalog readers take from options and language, looked up once for a run of reads so
// that threads reading ahead of the user-interface thread never call into windows.
struct ReadSettings {
    bool trimSpaces = false;
    QString bytesWord;
};
// The live values (user-interface thread).
ReadSettings CurrentReadSettings();

// While alive, the tag readers on the thread that made it take these settings instead of the live
// ones. Pins nest; the innermost counts.
class PinnedReadSettings {
public:
    explicit PinnedReadSettings(const ReadSettings &settings);
    ~PinnedReadSettings();
    PinnedReadSettings(const PinnedReadSettings &) = delete;
    PinnedReadSettings &operator=(const PinnedReadSettings &) = delete;

private:
    ReadSettings m_settings;
    const ReadSettings *m_previous;
};

} // namespace TagOptions
