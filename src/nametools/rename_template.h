#pragma once

// The rename template language of the tag to file name window: placeholders (% and a keyword in
// capitals, matched by prefix) and counter tokens %#[start,step,zeros], expanded row by row into new
// file names. Also the small name routines around it: the extension split, the last folder name,
// letter case of names and tag values, placeholder insertion and the template list.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Column numbers of the names grid sg and the tag grid sgTmp of the window.
namespace RenameCol {
inline constexpr int Path = 0;
inline constexpr int NewName = 1;
inline constexpr int OldName = 2;
inline constexpr int Status = 3;
inline constexpr int CatalogRow = 4; // hidden
inline constexpr int Shown = 4;      // columns 0..3 are shown
} // namespace RenameCol

namespace RenameTagCol {
inline constexpr int Artist = 0;
inline constexpr int Track = 4;
inline constexpr int Duration = 12;
inline constexpr int Count = 16;    // Artist .. Frequency
inline constexpr int LastText = 11; // Encoded by: the last column the trim and case commands touch
} // namespace RenameTagCol

// What one row offers the expansion: its old name, its folder and its sixteen tag cells.
struct RenameRowSource {
    std::function<QString()> oldName;
    std::function<QString()> folder;
    std::function<QString(int tagColumn)> tag;
};

// Counter state of one preview run: the current value and width of each counter token, by the
// token's position among the template's counter tokens.
class RenameCounters {
public:
    explicit RenameCounters(int dataRows) : m_rows(dataRows) {}
    // The text of counter k for the next row.
    QString next(int k, qint64 start, qint64 step, qint64 zeros);

private:
    struct Counter {
        qint64 value = 0;
        int width = -1;
    };
    int m_rows;
    std::vector<Counter> m_counters;
};

// The template expanded for one row (without the appended extension).
QString ExpandRenameTemplate(const QString &tpl, const RenameRowSource &row, RenameCounters &counters);

// The track number of a Track tag text: the part before a "/" (the total), trimmed; "2/13" gives 2.
QString TrackNumberOf(const QString &track);

// The extension of a file name: from the last "." after the last "/" on; empty without one.
QString NameExtension(const QString &name);
// The file name without that extension.
QString NameWithoutExtension(const QString &name);

// The last folder name of a folder path, one trailing "/" ignored: "/music/Rock/" gives "Rock".
QString ExtractLastFolderName(const QString &path);

// Letter case commands.
enum class NameCase { Lower, Upper, EveryWord, FirstWord };
// The Capitalize Every Word rule: separators blank , . - [ ] ( ); "the BEST of (live)-mix" gives
// "The Best Of (Live)-Mix".
QString CapitalizeEveryWord(const QString &text);
// A tag value in the given case.
QString ApplyTextCase(const QString &text, NameCase mode);
// A file name: the base in the given case, the extension changed only when includeExtension is set.
QString ApplyNameCase(const QString &name, NameCase mode, bool includeExtension);

// The text a clicked placeholder label inserts at the caret (replacing the selection) of template.
QString PlaceholderInsertText(const QString &tpl, int caret, const QString &caption);

// The template list's "+": the text is appended unless it is an item already (letter case ignored).
// Returns whether it was added.
bool AddTemplateItem(QStringList &items, const QString &text);
// The template list's "-": deletes the item equal to text (letter case ignored) and returns the text
// the box shows then: the item that moved into its place, else nothing. When text is no item, only the
// text is emptied.
QString DeleteTemplateItem(QStringList &items, const QString &text);

// Counter fields and values stay within ±CounterLimit: a field beyond it is no number, and a counter
// that would step past it stays at the limit.
inline constexpr qint64 CounterLimit = 1'000'000'000'000'000;
// A counter field: a decimal integer with an optional sign within ±CounterLimit; anything else is
// no number.
bool ParseCounterField(const QString &text, qint64 &value);
