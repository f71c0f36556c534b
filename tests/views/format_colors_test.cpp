#include "views/format_colors.h"

#include "settings/tcolor.h"
#include "views_fixture.h"

#include <gtest/gtest.h>

TEST(FormatColors, SwatchByLowerCaseExtension)
{
    struct Case {
        const char *name;
        FormatSwatch swatch;
    } cases[] = {
        {"a.mp3", FormatSwatch::Mp3},  {"SONG.MP3", FormatSwatch::Mp3}, {"a.flac", FormatSwatch::Fla},
        {"a.fla", FormatSwatch::Fla},  {"a.FLAC", FormatSwatch::Fla},   {"a.m4a", FormatSwatch::Mp3},
        {"noext", FormatSwatch::Mp3},  {"dot.", FormatSwatch::Mp3},     {"a.wv", FormatSwatch::Wv},
        {"x.cda", FormatSwatch::Cda},  {"x.vqf", FormatSwatch::Vqf},    {"a.b.ogg", FormatSwatch::Ogg},
    };
    for (const Case &c : cases)
        EXPECT_EQ(int(SwatchForFileName(QString::fromLatin1(c.name))), int(c.swatch)) << c.name;
}

TEST(FormatColors, RowsColouredAndCleared)
{
    StringGrid sg;
    FillCatalog(sg, {FileRow("/m/", "a.mp3"), FileRow("/m/", "b.flac"), FileRow("/m/", "c.fla"), FileRow("/m/", "d.m4a")});
    FormatColors colors = DefaultFormatColors();
    colors[int(FormatSwatch::Wav)] = TColors::clNone;
    int lastPercent = 0, calls = 0;
    ColorCatalogRows(sg, true, colors, [&](int p) {
        EXPECT_GT(p, lastPercent);
        lastPercent = p;
        ++calls;
    });
    EXPECT_GT(calls, 0);
    const QColor mp3 = TColors::toQColor(colors[int(FormatSwatch::Mp3)]);
    const QColor fla = TColors::toQColor(colors[int(FormatSwatch::Fla)]);
    EXPECT_EQ(sg.rowColor(1), mp3);
    EXPECT_EQ(sg.rowColor(2), fla);
    EXPECT_EQ(sg.rowColor(3), fla);
    EXPECT_EQ(sg.rowColor(4), mp3);
    ColorCatalogRows(sg, false, colors);
    for (int r = 1; r < sg.rowCount(); ++r)
        EXPECT_FALSE(sg.rowColor(r).isValid()) << r;
}
