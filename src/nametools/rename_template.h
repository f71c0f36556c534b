#pragma once

// The rename template language of the tag to file name window: placeholders (% and a keyword in
// capitals, matched by prefix) and counter tokens %#[start,step,zeros], expanded row by row into new
// file names. Also the small name routines around it: the extension split, the last folder name,
// letter case of names and tag values, placeholder insertion and the template list.

#include <QString>
#include <QStringList>
#include <QStringView>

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

// The same as views into the row's cells (valid while the expansion runs): tags holds
// RenameTagCol::Count views.
struct RenameRowViews {
    QStringView oldName;
    QStringView folder;
    const QStringView *tags = nullptr;
};

// A template read once for one preview run and expanded row after row, each expansion appended to a
// text of the caller's (no text is made per row). A counter gives the run's row at index i (0 for
// the first row) the value start + i x step, kept within +-CounterLimit: the same as counting from
// row to row, so that any row is expanded on its own (a long run in parts on several threads).
class RenameTemplate {
public:
    // rows: the data rows of the run (a padded counter is as wide as its widest value).
    RenameTemplate(const QString &tpl, qint64 rows);
    bool isEmpty() const { return m_tpl.isEmpty(); }
    // Appends the expansion for the run's row at index (without the appended extension) to out.
    void appendTo(QString &out, const RenameRowViews &row, qint64 index) const;
    // The size of that expansion, found without making it.
    qsizetype sizeFor(const RenameRowViews &row, qint64 index) const;

private:
    enum class Kind { Text, FileName, FileDir, Tag, Counter };
    struct Piece {
        Kind kind = Kind::Text;
        qsizetype from = 0, length = 0; // Text: the characters of the template
        int column = 0;                 // Tag: the tag column
        qint64 start = 0, step = 0;     // Counter
        int width = -1;                 // Counter: padded to this many characters (-1: not padded)
    };
    QString m_tpl;
    std::vector<Piece> m_pieces;
};

// The counters of one preview run of ExpandRenameTemplate: the run's row count and the index of the
// row expanded next.
class RenameCounters {
public:
    explicit RenameCounters(int dataRows) : m_rows(dataRows) {}
    int rows() const { return m_rows; }
    // The index of the row expanded next, which then counts as expanded.
    qint64 takeIndex() { return m_next++; }

private:
    int m_rows;
    qint64 m_next = 0;
};

// The template expanded for the next row of a run (without the appended extension).
QString ExpandRenameTemplate(const QString &tpl, const RenameRowSource &row, RenameCounters &counters);

// The track number of a Track tag text: the part before a "/" (the total), trimmed; "2/13" gives 2.
QString TrackNumberOf(const QString &track);
QStringView TrackNumberOf(QStringView track);

// The extension of a file name: from the last "." after the last "/" on; empty without one.
QString NameExtension(const QString &name);
QStringView NameExtension(QStringView name);
// The file name without that extension.
QString NameWithoutExtension(const QString &name);
QStringView NameWithoutExtension(QStringView name);

// The last folder name of a folder path, one trailing "/" ignored: "/music/Rock/" gives "Rock".
QString ExtractLastFolderName(const QString &path);
QStringView ExtractLastFolderName(QStringView path);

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
