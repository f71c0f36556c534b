/*
 * Maps a file name's extension to a format swatch and paints the rows of a catalog grid with the
 * swatch colours. The colours are converted once up front, then the data rows are walked in
 * pieces, with progress and event pumping in between. Each distinct extension spelling is resolved
 * once per run and remembered.
 */
#include "views/format_colors.h"

#include "platform/string_grid.h"
#include "settings/tcolor.h"
#include "formats/catalog_columns.h"
#include "views/group_values.h"
#include "views/text_rules.h"

#include <QHash>
#include <QVarLengthArray>

FormatSwatch SwatchForFileName(QStringView fileName)
{
    // The table is lower case and without dots, so "Song.FLAC" is looked up as "flac" and gives
    // Fla.
    const QString ext = TextRules::lower(FileExtension(fileName));
    struct Entry {
        const char *ext;
        FormatSwatch swatch;
    };
    static constexpr Entry table[] = {
        {"ogg", FormatSwatch::Ogg},  {"wma", FormatSwatch::Wma}, {"ape", FormatSwatch::Ape}, {"fla", FormatSwatch::Fla},
        {"flac", FormatSwatch::Fla}, {"wav", FormatSwatch::Wav}, {"cda", FormatSwatch::Cda}, {"vqf", FormatSwatch::Vqf},
        {"spx", FormatSwatch::Spx},  {"tta", FormatSwatch::Tta}, {"aac", FormatSwatch::Aac}, {"mpc", FormatSwatch::Mpc},
        {"ac3", FormatSwatch::Ac3},  {"wv", FormatSwatch::Wv},
    };
    for (const Entry &e : table)
        if (ext == QLatin1String(e.ext))
            return e.swatch;
    return FormatSwatch::Mp3;
}

FormatColors DefaultFormatColors()
{
    FormatColors c;
    // Formats not set below, Cda to Wv, stay white.
    c.fill(0xFFFFFF);
    c[int(FormatSwatch::Mp3)] = 0xDFFFDF;
    c[int(FormatSwatch::Ogg)] = 0xDFF4F4;
    c[int(FormatSwatch::Wma)] = 0xFFF4FF;
    c[int(FormatSwatch::Ape)] = 0xFAF0E9;
    c[int(FormatSwatch::Fla)] = 0xEAF7E8;
    c[int(FormatSwatch::Wav)] = 0xFFFFDF;
    return c;
}

void ColorCatalogRows(StringGrid &sg, bool enable, const FormatColors &colors,
                      const std::function<void(int percent)> &progress, const std::function<void()> &pump,
                      int pieceRows)
{
    std::array<QColor, FormatSwatchCount> painted;
    // clNone becomes an invalid QColor, the same value a row gets when colouring is off.
    for (int i = 0; i < FormatSwatchCount; ++i)
        painted[size_t(i)] = colors[size_t(i)] == TColors::clNone ? QColor() : TColors::toQColor(colors[size_t(i)]);
    sg.beginUpdate();
    const int rows = sg.rowCount();
    int threshold = 0;
    // A catalog holds few extensions: the ones met so far are found by a short walk (the one of the
    // row before first), without allocating; a catalog of many more falls back on a hash.
    struct Known {
        QStringView ext;
        int swatch;
    };
    // The keys are views, not copies: the file names in the grid must stay unchanged until the
    // last row is done, also while pump runs.
    QVarLengthArray<Known, 16> known;
    QHash<QStringView, int> more;
    int last = -1; // index in known of the row before's extension
    const auto swatchOf = [&](QStringView name) {
        const QStringView ext = FileExtension(name);
        if (last >= 0 && known[last].ext == ext)
            return known[last].swatch;
        for (qsizetype i = 0; i < known.size(); ++i)
            if (known[i].ext == ext) {
                last = int(i);
                return known[i].swatch;
            }
        if (known.size() < 16) {
            known.append({ext, int(SwatchForFileName(name))});
            last = int(known.size()) - 1;
            return known.back().swatch;
        }
        auto it = more.constFind(ext);
        if (it == more.constEnd())
            it = more.insert(ext, int(SwatchForFileName(name)));
        return *it;
    };
    const auto colorRow = [&](int r, QStringView name) {
        sg.setRowColor(r, enable ? painted[size_t(swatchOf(name))] : QColor());
        if (progress) {
            // In 64 bits, as r * 100 would overflow an int beyond some 21 million rows. With 1001
            // rows the calls are 1, 4, 7 up to 97; 100 is never reported, since r stays below
            // rows.
            const int p = int(qint64(r) * 100 / rows);
            if (p > threshold) {
                progress(p);
                threshold = p + 2;
            }
        }
    };
    // A step of zero or less would keep the loop from advancing.
    pieceRows = std::max(pieceRows, 1);
    // Row 0 is the header. 10000 rows in pieces of 4096 give [1, 4097), [4097, 8193) and [8193,
    // 10000).
    for (int from = 1; from < rows; from += pieceRows) {
        const int to = int(std::min<qint64>(rows, qint64(from) + pieceRows));
        // Clearing needs no file names, so the column is not read.
        if (enable)
            sg.forEachInColumn(ColFileName, from, to, colorRow);
        else
            for (int r = from; r < to; ++r)
                colorRow(r, {});
        if (pump)
            pump();
    }
    sg.endUpdate();
}
