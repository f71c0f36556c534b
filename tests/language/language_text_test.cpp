// The texts that code below the language library looks up (platform/language_text.h): a language
// in force answers them, none leaves the English default, and every place that looks one up in the
// program's sources is listed with the same English text among the texts the English language file
// is made from.
#include "language/language_ini.h"
#include "language/shown_texts.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "support/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(LanguageText, TheLanguageInForceAnswersAndNoneLeavesTheDefault)
{
    const char *english = "The file \"%s\" holds %d entries";
    SetLanguageIni(nullptr);
    EXPECT_EQ(LangFormat(LanguageText("Test", 7, english), {"a.m3u", 3}),
              QStringLiteral("The file \"a.m3u\" holds 3 entries"));
    SetLanguageIni(TLanguageIni::fromBytes("[test]\n7=%d Einträge in \"%s\"\n"));
    EXPECT_EQ(LangFormat(LanguageText("Test", 7, english), {3, "a.m3u"}), QStringLiteral("3 Einträge in \"a.m3u\""));
    EXPECT_EQ(LanguageText("Test", 8, "Other"), QStringLiteral("Other"));
    SetLanguageIni(nullptr);
    EXPECT_EQ(LanguageText("Test", 7, english), QString::fromUtf8(english));
}

// A C string literal's text: its pieces joined, \" and \\ taken as the characters they stand for.
QString literalText(const QString &pieces)
{
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString text;
    for (auto it = piece.globalMatch(pieces); it.hasNext();)
        text += it.next().captured(1);
    return text.replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

TEST(LanguageText, EveryTextLookedUpInTheSourcesIsInTheEnglishFile)
{
    QSet<QString> listed;
    for (const ShownText &t : ShownTexts())
        listed << QStringLiteral("%1/%2/%3")
                      .arg(QLatin1String(t.section))
                      .arg(t.key)
                      .arg(QString::fromUtf8(t.englishDefault));
    static const QRegularExpression call(
        QStringLiteral(R"re(LanguageText\(\s*"(\w+)",\s*(\d+),\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
    int calls = 0;
    QDirIterator files(testsupport::sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(f.readAll());
        for (auto it = call.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++calls;
            const QString entry =
                QStringLiteral("%1/%2/%3").arg(m.captured(1), m.captured(2), literalText(m.captured(3)));
            EXPECT_TRUE(listed.contains(entry)) << qPrintable(f.fileName()) << ": " << qPrintable(entry);
        }
    }
    EXPECT_GT(calls, 50) << "the sources were not found";
}

} // namespace
