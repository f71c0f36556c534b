#include <gtest/gtest.h>

#include "language/language_ini.h"

TEST(LanguageIni, EmptyGlobalYieldsDefaults)
{
    ASSERT_NE(LanguageIni, nullptr);
    EXPECT_EQ(LangText(QStringLiteral("Strings"), 13, QStringLiteral("Found:")), QStringLiteral("Found:"));
}

TEST(LanguageIni, FileTextReplacesDefault)
{
    SetLanguageIni(TLanguageIni::fromBytes("[Strings]\n13=Gefunden:\n"));
    EXPECT_EQ(LangText(QStringLiteral("strings"), 13, QStringLiteral("Found:")), QStringLiteral("Gefunden:"));
    ReleaseLanguageIni();
    EXPECT_EQ(LangText(QStringLiteral("Strings"), 13, QStringLiteral("Found:")), QStringLiteral("Found:"));
}
