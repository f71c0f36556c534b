#include "player/player_popup.h"

#include "platform/string_grid.h"
#include "player/external_player_link.h"
#include "player/player_state.h"
#include "formats/catalog_columns.h"

#include <gtest/gtest.h>

namespace {

class ExternalStub : public NullExternalPlayerLink {
public:
    bool shuffleOn = false, repeatOn = false, offers = false;
    QString file;
    bool shuffle() override { return shuffleOn; }
    bool repeat() override { return repeatOn; }
    bool offersStopAfterCurrent() override { return offers; }
    QString currentFile() override { return file; }
};

TEST(PlayerPopup, StatePerTarget)
{
    ExternalStub link;
    PlayerPopupState b = PlayerPopupStateFor(TargetBuiltIn, true, true, false, true, nullptr);
    EXPECT_TRUE(b.fadeEnabled);
    EXPECT_TRUE(b.stopAfterEnabled);
    EXPECT_EQ(b.stopAfterChecked, std::optional<bool>(true));
    EXPECT_TRUE(b.shuffleChecked);
    EXPECT_FALSE(b.repeatChecked);
    EXPECT_TRUE(b.findEnabled);
    EXPECT_FALSE(PlayerPopupStateFor(TargetBuiltIn, false, false, false, false, nullptr).findEnabled);

    // Winamp's place, not running: nothing checked, no file to find, no stop after current.
    PlayerPopupState w = PlayerPopupStateFor(TargetWinamp, true, true, true, true, &link);
    EXPECT_TRUE(w.fadeEnabled);
    EXPECT_FALSE(w.stopAfterEnabled);
    EXPECT_FALSE(w.stopAfterChecked.has_value());
    EXPECT_FALSE(w.shuffleChecked);
    EXPECT_FALSE(w.findEnabled);
    link.shuffleOn = link.repeatOn = link.offers = true;
    link.file = QStringLiteral("/m/a.mp3");
    w = PlayerPopupStateFor(TargetWinamp, false, false, false, false, &link);
    EXPECT_TRUE(w.stopAfterEnabled);
    EXPECT_TRUE(w.shuffleChecked);
    EXPECT_TRUE(w.repeatChecked);
    EXPECT_TRUE(w.findEnabled);
    const PlayerPopupState a = PlayerPopupStateFor(TargetAimp, false, false, false, false, &link);
    EXPECT_FALSE(a.fadeEnabled);
    EXPECT_FALSE(a.stopAfterEnabled);
    EXPECT_TRUE(a.shuffleChecked);
}

TEST(PlayerPopup, SliderBands)
{
    const QRect position(QPoint(16, 8), QPoint(600, 20)), volume(QPoint(16, 27), QPoint(180, 39));
    const struct {
        int x, y;
        bool band;
    } cases[] = {{100, 10, true},  {100, 24, false}, {10, 10, false}, {170, 30, true},
                 {300, 30, false}, {16, 8, true},    {600, 20, true}, {601, 20, false}};
    for (const auto &c : cases)
        EXPECT_EQ(InSliderBand(QPoint(c.x, c.y), position, volume), c.band) << c.x << "," << c.y;
}

TEST(PlayerPopup, FindInCatalogComparesExactly)
{
    StringGrid sg;
    sg.setColCount(CatalogColumnCount);
    sg.setRowCount(3);
    sg.setCell(ColFilePath, 1, QStringLiteral("/Music/"));
    sg.setCell(ColFileName, 1, QStringLiteral("a.mp3"));
    sg.setCell(ColFilePath, 2, QStringLiteral("/music/"));
    sg.setCell(ColFileName, 2, QStringLiteral("a.mp3"));
    EXPECT_EQ(FindCatalogRowOfFile(sg, QStringLiteral("/music/a.mp3")), 2);
    EXPECT_EQ(FindCatalogRowOfFile(sg, QStringLiteral("/Music/a.mp3")), 1);
    EXPECT_EQ(FindCatalogRowOfFile(sg, QStringLiteral("/MUSIC/a.mp3")), -1);
    EXPECT_EQ(FindCatalogRowOfFile(sg, QStringLiteral("/music/")), -1);
    EXPECT_EQ(FindCatalogRowOfFile(sg, QString()), -1);
}

} // namespace
