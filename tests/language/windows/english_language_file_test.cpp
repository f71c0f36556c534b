// The English language file that ships with the program is made from the text tables: every key
// the program looks up is in it with its default, or, where a file cannot hold that default
// exactly, as a comment line; nothing else. Run with QUAVREL_WRITE_ENGLISH=1 to write the file anew
// after a table changed.

#include "language/language_ini.h"
#include "shell/program_language_file.h"

#include <QFile>
#include <QMap>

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

// Every key whose default the file can hold reads back exactly as that default; every other key is
// left out (each place then shows its own default) and stands as a comment line for translators.
TEST(EnglishLanguageFile, EveryKeyReadsBackWithItsDefaultOrIsLeftOut)
{
    QFile f(shippedFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto file = TLanguageIni::fromBytes(bytes);
    ASSERT_FALSE(file->isEmpty());
    const QList<LangEntry> entries = ProgramLanguageFileEntries();
    ASSERT_GT(entries.size(), 700);
    QMap<QString, QList<LangEntry>> byKey;
    for (const LangEntry &e : entries)
        byKey[e.section.toLower() + QLatin1Char('/') + QString::number(e.key)] << e;
    QStringList leftOut;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const LangEntry &first = it.value().first();
        bool holds = true;
        for (const LangEntry &e : it.value())
            holds = holds && LanguageFileCanHold(e) && e.englishDefault == first.englishDefault;
        const QString text = file->ReadString(first.section, QString::number(first.key), QStringLiteral("<missing>"));
        if (holds) {
            EXPECT_EQ(text, first.englishDefault) << qPrintable(it.key());
        } else {
            EXPECT_EQ(text, QStringLiteral("<missing>")) << qPrintable(it.key());
            EXPECT_TRUE(bytes.contains("\r\n;" + QByteArray::number(first.key) + '=')) << qPrintable(it.key());
            leftOut << it.key();
        }
    }
    // Blanks at an end, a line break, several defaults, a filter that keeps the built-in one.
    for (const char *key :
         {"tagtofilename/56", "filenametotag/67", "copymovefiles/12", "options/200", "strings/11", "strings/52",
          "delspaces/11", "options/39", "tagseditor/131", "tagseditor/132", "catalog/100"})
        EXPECT_TRUE(leftOut.contains(QString::fromLatin1(key))) << key;
}

TEST(EnglishLanguageFile, FormAndOrder)
{
    const QByteArray made = LanguageFileBytes({{QStringLiteral("Options"), 10, QStringLiteral("b")},
                                               {QStringLiteral("Strings"), 2, QStringLiteral("Ä")},
                                               {QStringLiteral("Options"), 9, QStringLiteral("a")},
                                               {QStringLiteral("options"), 9, QStringLiteral("second default")},
                                               {QStringLiteral("Options"), 11, QStringLiteral(" - blank")},
                                               {QStringLiteral("Options"), 12, QStringLiteral("two\nlines")},
                                               {QStringLiteral("Options"), 13, QStringLiteral("a|*.x"), true},
                                               {QStringLiteral("Options"), 14, QString()}});
    ASSERT_TRUE(made.startsWith("\xEF\xBB\xBF"));
    const qsizetype strings = made.indexOf("[Strings]\r\n2=\xC3\x84\r\n");
    const qsizetype options = made.indexOf("[Options]\r\n;9=a\r\n;9=second default\r\n10=b\r\n;11= - blank\r\n"
                                           ";12=two lines\r\n;13=a|*.x\r\n14=\r\n");
    EXPECT_GT(strings, 0);
    EXPECT_GT(options, strings);
    // What the file holds reads back; what it cannot hold is not there.
    const auto file = TLanguageIni::fromBytes(made);
    EXPECT_EQ(file->ReadString(QStringLiteral("Options"), QStringLiteral("10"), QStringLiteral("-")),
              QStringLiteral("b"));
    EXPECT_EQ(file->ReadString(QStringLiteral("Options"), QStringLiteral("14"), QStringLiteral("-")), QString());
    for (const char *key : {"9", "11", "12", "13"})
        EXPECT_EQ(file->ReadString(QStringLiteral("Options"), QString::fromLatin1(key), QStringLiteral("-")),
                  QStringLiteral("-"))
            << key;
}
