// The one rule for fields of several values: shown joined by "; ", a text equal to what is shown
// leaves the field as stored, a changed text of a field of several values is split again.

#include "tags/field_values.h"

#include <gtest/gtest.h>

#include <optional>

TEST(FieldValues, SeveralValuesAreShownJoined)
{
    EXPECT_EQ(JoinFieldValues({}), QString());
    EXPECT_EQ(JoinFieldValues({QStringLiteral("A")}), QStringLiteral("A"));
    EXPECT_EQ(JoinFieldValues({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A; B"));
    // An empty value shows nothing.
    EXPECT_EQ(JoinFieldValues({QStringLiteral("A"), QString(), QStringLiteral("B")}), QStringLiteral("A; B"));
    EXPECT_EQ(SplitFieldValues(QStringLiteral("A; ; B; ")), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(SplitFieldValues(QStringLiteral("AC/DC;Queen")), QStringList({QStringLiteral("AC/DC;Queen")}));
}

TEST(FieldValues, WhatAWriteStores)
{
    const std::optional<QStringList> keep;
    const struct {
        QStringList stored;
        QString text;
        std::optional<QStringList> expected;
    } cases[] = {
        // Unchanged: nothing is written, whatever the values look like.
        {{"A", "B"}, "A; B", keep},
        {{"A"}, "A", keep},
        {{}, "", keep},
        {{"one\ntwo"}, "one\r\ntwo", keep}, // lyrics shown with CR LF
        // Changed, several values: split again.
        {{"A", "B"}, "A; C", QStringList {"A", "C"}},
        {{"A", "B"}, "A", QStringList {"A"}},
        {{"A", "B"}, "", QStringList {}},
        // Changed, one value or none: the text as it is.
        {{"A"}, "A; B", QStringList {"A; B"}},
        {{}, "Rock; Pop", QStringList {"Rock; Pop"}},
        {{"A"}, "", QStringList {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char('|')).toStdString() + " <- " + c.text.toStdString());
        EXPECT_EQ(FieldValuesToWrite(c.stored, c.text), c.expected);
    }
}
