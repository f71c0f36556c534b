#include "views/format_colors.h"

#include "platform/string_grid.h"
#include "settings/tcolor.h"
#include "shell/catalog_columns.h"
#include "views/group_values.h"
#include "views/text_rules.h"

#include <QHash>

FormatSwatch SwatchForFileName(QStringView fileName)
{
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
                      const std::function<void(int percent)> &progress)
{
    std::array<QColor, FormatSwatchCount> painted;
    for (int i = 0; i < FormatSwatchCount; ++i)
        painted[size_t(i)] = colors[size_t(i)] == TColors::clNone ? QColor() : TColors::toQColor(colors[size_t(i)]);
    sg.beginUpdate();
    const int rows = sg.rowCount();
    int threshold = 0;
    QHash<QStringView, int> byExtension; // each extension met is looked up once
    QStringView lastExt;                 // and the one of the row before needs no look-up
    int lastSwatch = -1;
    for (int r = 1; r < rows; ++r) {
        QColor color;
        if (enable) {
            const QStringView name = sg.cellView(ColFileName, r);
            const QStringView ext = FileExtension(name);
            if (lastSwatch < 0 || ext != lastExt) {
                auto it = byExtension.constFind(ext);
                if (it == byExtension.constEnd())
                    it = byExtension.insert(ext, int(SwatchForFileName(name)));
                lastExt = ext;
                lastSwatch = *it;
            }
            color = painted[size_t(lastSwatch)];
        }
        sg.setRowColor(r, color);
        if (progress) {
            const int p = int(qint64(r) * 100 / rows);
            if (p > threshold) {
                progress(p);
                threshold = p + 2;
            }
        }
    }
    sg.endUpdate();
}
