#include "platform/dialog_filter.h"

#include <gtest/gtest.h>

TEST(DialogFilter, PipeFormToQtNameFilters)
{
    const QString pipe = QStringLiteral("MP3 [*.mp3]|*.mp3|All Known|*.mp3;*.wav|All Files [*.*]|*.*");
    // "*.*" is every file, names without a dot included.
    EXPECT_EQ(QtNameFilter(pipe), QStringLiteral("MP3 [*.mp3] (*.mp3);;All Known (*.mp3 *.wav);;All Files [*.*] (*)"));
    EXPECT_EQ(QtNameFilterAt(pipe, 2), QStringLiteral("All Known (*.mp3 *.wav)"));
    EXPECT_EQ(QtNameFilterAt(pipe, 4), QString());
    EXPECT_EQ(QtNameFilter(QString()), QString());
}

// A description that no patterns follow is kept as an entry that shows every file: a language's
// filter text without "|" is the whole filter, never an empty one.
TEST(DialogFilter, DescriptionWithoutPatternsShowsEveryFile)
{
    const struct {
        const char *pipe;
        const char *qt;
    } cases[] = {
        {"Katalogdateien", "Katalogdateien (*)"},
        {"Katalog|*.qv|Alle Dateien", "Katalog (*.qv);;Alle Dateien (*)"},
        {"Katalog|*.qv|Alle|", "Katalog (*.qv);;Alle (*)"},
        {"Bilder|*.jpg; ;*.png", "Bilder (*.jpg *.png)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtNameFilter(QString::fromUtf8(c.pipe)), QString::fromUtf8(c.qt)) << c.pipe;
    EXPECT_EQ(QtNameFilterAt(QStringLiteral("Katalogdateien"), 1), QStringLiteral("Katalogdateien (*)"));
}
