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
        {"a.mp3", FormatSwatch::Mp3}, {"SONG.MP3", FormatSwatch::Mp3}, {"a.flac", FormatSwatch::Fla},
        {"a.fla", FormatSwatch::Fla}, {"a.FLAC", FormatSwatch::Fla},   {"a.m4a", FormatSwatch::Mp3},
        {"noext", FormatSwatch::Mp3}, {"dot.", FormatSwatch::Mp3},     {"a.wv", FormatSwatch::Wv},
        {"x.cda", FormatSwatch::Cda}, {"x.vqf", FormatSwatch::Vqf},    {"a.b.ogg", FormatSwatch::Ogg},
    };
    for (const Case &c : cases)
        EXPECT_EQ(int(SwatchForFileName(QString::fromLatin1(c.name))), int(c.swatch)) << c.name;
}

TEST(FormatColors, RowsColouredAndCleared)
{
    StringGrid sg;
    FillCatalog(sg,
                {FileRow("/m/", "a.mp3"), FileRow("/m/", "b.flac"), FileRow("/m/", "c.fla"), FileRow("/m/", "d.m4a")});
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

TEST(FormatColors, ManyExtensionsAndSpellingsEachTakeTheirSwatch)
{
    // More distinct extensions than the short list of ones met holds, repeated in another order and
    // spelling, so that every way of finding a row's swatch is taken.
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("t%1.x%1").arg(i);
    names << QStringLiteral("a.OGG") << QStringLiteral("b.ogg") << QStringLiteral("c.Flac") << QStringLiteral("d.")
          << QStringLiteral("noext") << QStringLiteral("e.wav") << QStringLiteral("f.x3") << QStringLiteral("g.ogg")
          << QStringLiteral("h.x19") << QStringLiteral("i.OGG");
    StringGrid sg;
    CatalogDocument::InitCatalogGrid(sg);
    sg.setRowCount(int(names.size()) + 1);
    for (int r = 1; r <= names.size(); ++r) {
        sg.setCell(ColFilePath, r, QStringLiteral("/m/"));
        sg.setCell(ColFileName, r, names[r - 1]);
    }
    FormatColors colors = DefaultFormatColors();
    colors[int(FormatSwatch::Ogg)] = 0x0000FF;
    colors[int(FormatSwatch::Wav)] = TColors::clNone;
    ColorCatalogRows(sg, true, colors);
    for (int r = 1; r < sg.rowCount(); ++r) {
        const qint32 want = colors[int(SwatchForFileName(names[r - 1]))];
        EXPECT_EQ(sg.rowColor(r), want == TColors::clNone ? QColor() : TColors::toQColor(want)) << r;
    }
    EXPECT_EQ(sg.rowColor(22), TColors::toQColor(0x0000FF));
    EXPECT_FALSE(sg.rowColor(26).isValid()); // "none" is no row colour
}
