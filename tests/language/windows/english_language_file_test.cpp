// The English language file that ships with the program is made from the text tables: every key
// the program looks up is in it with its default, and nothing else. Run with QUAVREL_WRITE_ENGLISH=1
// to write the file anew after a table changed.

#include "language/language_ini.h"
#include "shell/program_language_file.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QString shippedFile()
{
    return QString::fromLocal8Bit(qgetenv("QUAVREL_SOURCE_DIR")) + QStringLiteral("/src/app/Languages/English.lng");
}

} // namespace

TEST(EnglishLanguageFile, IsTheTablesFile)
{
    const QByteArray made = LanguageFileBytes(ProgramLanguageFileEntries());
    if (qEnvironmentVariableIsSet("QUAVREL_WRITE_ENGLISH")) {
        QFile out(shippedFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(made);
    }
    QFile f(shippedFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(shippedFile());
    EXPECT_TRUE(f.readAll() == made) << "the tables changed: write the file anew (QUAVREL_WRITE_ENGLISH=1)";
}

TEST(EnglishLanguageFile, EveryTableRowReadsBackWithItsDefault)
{
    const auto file = TLanguageIni::fromFile(shippedFile());
    ASSERT_FALSE(file->isEmpty());
    const QList<LangEntry> entries = ProgramLanguageFileEntries();
    ASSERT_GT(entries.size(), 700);
    // A key with several defaults (one per place) holds the first place's; the reader trims the
    // blanks at the ends of a text.
    QSet<QString> seen;
    for (const LangEntry &e : entries) {
        const QString id = e.section.toLower() + QLatin1Char('/') + QString::number(e.key);
        const QString text = file->ReadString(e.section, QString::number(e.key), QStringLiteral("<missing>"));
        EXPECT_NE(text, QStringLiteral("<missing>")) << qPrintable(id);
        if (!seen.contains(id)) {
            EXPECT_EQ(text, e.englishDefault.trimmed()) << qPrintable(id);
        }
        seen.insert(id);
    }
}

TEST(EnglishLanguageFile, FormAndOrder)
{
    const QByteArray made = LanguageFileBytes({{QStringLiteral("Options"), 10, QStringLiteral("b")},
                                               {QStringLiteral("Strings"), 2, QStringLiteral("Ä")},
                                               {QStringLiteral("Options"), 9, QStringLiteral("a")},
                                               {QStringLiteral("options"), 9, QStringLiteral("second default")}});
    ASSERT_TRUE(made.startsWith("\xEF\xBB\xBF"));
    const qsizetype strings = made.indexOf("[Strings]\r\n2=\xC3\x84\r\n");
    const qsizetype options = made.indexOf("[Options]\r\n9=a\r\n10=b\r\n");
    EXPECT_GT(strings, 0);
    EXPECT_GT(options, strings);
    EXPECT_FALSE(made.contains("second default"));
}
