/*
 * Turns a template into field codes and separators, cuts file names along it and writes the pieces
 * into the two tag grids. PreviewFileNameTags drives this: it parses the template once, splits the
 * name of each data row with SplitFileName and hands every value to SetFieldByCode. The field code
 * links the steps, as it indexes the keyword list and gives the column in both grids.
 */
#include "nametools/filename_template.h"

#include "nametools/rename_template.h"
#include "platform/string_grid.h"

#include <array>

namespace {

// The position in this list is the field code, so the order must match the codes and columns given
// in the header.
const std::array<QLatin1StringView, FileNameField::Count> &keywords()
{
    static const std::array<QLatin1StringView, FileNameField::Count> list {
        QLatin1StringView("ARTIST"),    QLatin1StringView("TITLE"),    QLatin1StringView("ALBUM"),
        QLatin1StringView("YEAR"),      QLatin1StringView("TRACK"),    QLatin1StringView("GENRE"),
        QLatin1StringView("COMMENT"),   QLatin1StringView("COMPOSER"), QLatin1StringView("ORIGINAL"),
        QLatin1StringView("COPYRIGHT"), QLatin1StringView("URL"),      QLatin1StringView("ENCODED")};
    return list;
}

// Leading and trailing spaces and control characters removed.
QString trimmedValue(QStringView v)
{
    qsizetype from = 0, to = v.size();
    // Cuts everything up to code 32, so tabs go too while a no-break space (160) stays. A text of
    // blanks only becomes empty.
    while (from < to && v.at(from).unicode() <= 32)
        ++from;
    while (to > from && v.at(to - 1).unicode() <= 32)
        --to;
    return v.mid(from, to - from).toString();
}

void writeCell(StringGrid &grid, int col, int row, const QString &value, bool fillEmptyOnly)
{
    if (!fillEmptyOnly || grid.isCellEmpty(col, row))
        grid.setCell(col, row, value);
}

} // namespace

// Reads "%ARTIST - %TITLE" as the codes 0, 1 and the single separator " - ". Keywords match in
// capitals only.
FileNameTemplate ParseFileNameTemplate(const QString &tpl)
{
    FileNameTemplate t;
    bool inSeparator = false;
    qsizetype i = 0;
    while (i < tpl.size()) {
        const QChar c = tpl.at(i);
        if (c == u'%') {
            const QStringView rest = QStringView(tpl).mid(i + 1);
            int code = -1;
            for (int k = 0; k < FileNameField::Count && code < 0; ++k)
                if (rest.startsWith(keywords()[k]))
                    code = k;
            inSeparator = false;
            if (code >= 0) {
                t.codes.push_back(code);
                i += 1 + keywords()[code].size();
            } else {
                // So "a%b" yields two separators, "a" and "b", not one "ab".
                ++i; // the "%" is dropped; what follows starts a new separator
            }
            continue;
        }
        if (inSeparator)
            t.separators.last() += c;
        else
            t.separators << QString(c);
        inSeparator = true;
        ++i;
    }
    return t;
}

// Cuts the name from left to right, each separator at its first occurrence in what is left. With
// "%ARTIST - %TITLE", "Abc - Def - G.mp3" gives "Abc" for code 0 and "Def - G" for code 1.
std::vector<std::pair<int, QString>> SplitFileName(const FileNameTemplate &tpl, const QString &fileName)
{
    std::vector<std::pair<int, QString>> values;
    QString name = NameWithoutExtension(fileName);
    const int n = tpl.separators.size();
    for (int k = 0; k < n; ++k) {
        const qsizetype p = name.indexOf(tpl.separators.at(k));
        if (p < 0 || k >= static_cast<int>(tpl.codes.size()))
            return values;
        values.emplace_back(tpl.codes[k], trimmedValue(QStringView(name).left(p)));
        name = name.mid(p + tpl.separators.at(k).size());
    }
    // The field after the last separator takes the whole rest. In "%ARTIST%TITLE" nothing
    // separates the two, so ARTIST gets the full name and TITLE no value.
    if (n < static_cast<int>(tpl.codes.size()))
        values.emplace_back(tpl.codes[n], trimmedValue(name));
    return values;
}

void SetFieldByCode(StringGrid &sg1, StringGrid &sg2, int code, int row, const QString &value, bool fillEmptyOnly,
                    const GeneralFields &general)
{
    // TRACK (4) goes to column 5 here and column 6 of sg1; COMPOSER (7) goes to column 8 here
    // only.
    writeCell(sg2, code + 1, row, value, fillEmptyOnly);
    if (code <= FileNameField::LastId3v1)
        writeCell(sg1, code + 2, row, value, fillEmptyOnly);
    // Paired with their field codes, all within the ID3v1 range, so both grids take them. Written
    // last, they replace the template's value, except in fill-empty mode, where a cell just filled
    // keeps it.
    const std::pair<const QString *, int> fields[] = {
        {&general.artist, 0}, {&general.album, 2}, {&general.year, 3}, {&general.genre, 5}};
    for (const auto &[text, c] : fields)
        if (!text->isEmpty()) {
            writeCell(sg1, c + 2, row, *text, fillEmptyOnly);
            writeCell(sg2, c + 1, row, *text, fillEmptyOnly);
        }
}

void PreviewFileNameTags(StringGrid &sg1, StringGrid &sg2, const QString &tpl, bool fillEmptyOnly,
                         const GeneralFields &general)
{
    const FileNameTemplate t = ParseFileNameTemplate(tpl);
    sg1.beginUpdate();
    sg2.beginUpdate();
    // Row 0 is the header. The general fields travel with each value, so a row whose name yields
    // none is left untouched.
    for (int r = 1; r < sg2.rowCount(); ++r)
        for (const auto &[code, value] : SplitFileName(t, sg2.cell(0, r)))
            SetFieldByCode(sg1, sg2, code, r, value, fillEmptyOnly, general);
    sg2.endUpdate();
    sg1.endUpdate();
}

QString DeleteFileNameTemplateItem(QStringList &items, const QString &text)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            items.removeAt(i);
            // After the removal the next item has moved to index i: deleting "B" from "A", "B",
            // "C" returns "C".
            if (i < items.size())
                return items.at(i);
            break;
        }
    items.clear();
    return QString();
}
