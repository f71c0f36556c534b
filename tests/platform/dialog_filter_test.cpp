#include "platform/dialog_filter.h"

#include <gtest/gtest.h>

TEST(DialogFilter, PipeFormToQtNameFilters)
{
    const QString pipe = QStringLiteral("MP3 [*.mp3]|*.mp3|All Known|*.mp3;*.wav|All Files [*.*]|*.*");
    EXPECT_EQ(QtNameFilter(pipe),
              QStringLiteral("MP3 [*.mp3] (*.mp3);;All Known (*.mp3 *.wav);;All Files [*.*] (*.*)"));
    EXPECT_EQ(QtNameFilterAt(pipe, 2), QStringLiteral("All Known (*.mp3 *.wav)"));
    EXPECT_EQ(QtNameFilterAt(pipe, 4), QString());
    EXPECT_EQ(QtNameFilter(QStringLiteral("Lone")), QString());
    EXPECT_EQ(QtNameFilter(QString()), QString());
}
