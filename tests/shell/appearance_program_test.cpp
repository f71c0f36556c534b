// The appearance with the program's real windows: the start-up loading gives every grid its look,
// and the Options window's controls change the grids of the windows as routed. (Pictures of the
// program and grid styles for a look by eye: tests/tools/screenshots.)

#include "platform/grid_appearance.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/color_swatch.h"
#include "settings/file_association.h"
#include "settings/grid_style.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "settings/tcolor.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/sample_catalog.h"
#include "support/test_support.h"
#include "views/duplicate_finder_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AppearanceProgram : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    QTemporaryDir dir;

    void SetUp() override
    {
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
        // Not a first run: the main window shown would open the New Catalog window modally a moment
        // later, at the first events let through after it.
        SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
        CreateProgramWindows();
        ASSERT_NE(frmMain, nullptr);
        ASSERT_NE(frmOptions, nullptr);
    }
    void TearDown() override
    {
        if (frmMain) {
            CatalogSaved = true;
            frmMain->close();
            DestroyProgramWindows();
        }
        ReleaseSettingsIni();
        SetAssociationToolRunner({});
    }
};

GridAppearance *appearanceOf(StringGridView *v)
{
    return GridAppearance::of(v->grid());
}

} // namespace

TEST_F(AppearanceProgram, StartUpGivesEveryGridItsLookAndTheOptionsChangeThem)
{
    TfrmOptions &o = *frmOptions;
    StringGridView *sg = frmMain->sg;
    // The stored defaults: bands on the catalog, not on the duplicate finder; the fixed font bold.
    ASSERT_NE(sg->appearance(), nullptr);
    EXPECT_TRUE(sg->appearance()->values().bandsActive);
    EXPECT_TRUE(sg->appearance()->values().fixedFont.bold());
    EXPECT_FALSE(appearanceOf(frmDupFinder->sg)->values().bandsActive);
    EXPECT_EQ(sg->verticalHeader()->defaultSectionSize(), 19);
    EXPECT_EQ(sg->horizontalHeader()->height(), 20);
    // The stored grid style (4) reached the header and the swatches.
    EXPECT_EQ(o.shGridSelColor->brushColor(), 0x94E6FB); // the stored GridSelColor default
    EXPECT_EQ(sg->appearance()->values().fixedGradientFrom, TColors::toQColor(GridStyleTable()[4].fixedFrom));

    o.edDefRowHeight->setText(QStringLiteral("30"));
    EXPECT_EQ(sg->verticalHeader()->defaultSectionSize(), 30);
    EXPECT_EQ(frmMain->sgPlaylist->verticalHeader()->defaultSectionSize(), 30);
    EXPECT_EQ(sg->horizontalHeader()->height(), 20);
    o.chGridBands->setChecked(false);
    EXPECT_FALSE(sg->appearance()->values().bandsActive);
    o.chGridBands->setChecked(true);

    testsupport::fillSampleCatalog(*frmMain->sg->grid());
    frmMain->resize(900, 560);
    frmMain->show();
    o.edDefRowHeight->setText(QStringLiteral("22"));
    const struct {
        int program, grid;
        const char *name;
    } looks[] = {{4, 4, "graphite"}, {0, 0, "azure"}, {6, 6, "classic"}, {9, 9, "iceblue"}};
    for (const auto &l : looks) {
        o.cbMenuStyle->setCurrentIndex(l.program);
        o.cbGridStyle->setCurrentIndex(l.grid);
        EXPECT_EQ(sg->appearance()->values().selectionColor, o.shGridSelColor->color()) << l.name;
        o.showPage(TfrmOptions::PageColors);
    }

    // A tiled picture behind the cells, and horizontal lines.
    QImage tile(24, 24, QImage::Format_RGB32);
    tile.fill(QColor(0xF4, 0xE8, 0xD0));
    {
        QPainter p(&tile);
        p.setPen(QColor(0xD8, 0xC0, 0x98));
        p.drawLine(0, 0, 23, 23);
        p.drawLine(0, 23, 23, 0);
    }
    const QString picture = dir.filePath(QStringLiteral("tile.png"));
    ASSERT_TRUE(tile.save(picture));
    o.chGridPicBackground->setChecked(true);
    o.edBitmap->setText(picture);
    o.chHorzLine->setChecked(true);
    EXPECT_FALSE(sg->appearance()->values().backgroundBitmap.isNull());
    EXPECT_TRUE(appearanceOf(frmMain->sgPlaylist)->values().backgroundBitmap.isNull());
    sg->setCurrentGridCell(0, 2);
}
