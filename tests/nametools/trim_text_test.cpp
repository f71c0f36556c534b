#include "nametools/trim_text.h"

#include <gtest/gtest.h>

// The trim of a text and of a view give the same characters; the view's is a part of the text unless
// runs of blanks were made one, and then it lies in the scratch text.
TEST(TrimSpaces, ATextAndAViewAreTrimmedAlike)
{
    const TrimOptions both, startOnly {true, false, false}, endsOnly {true, true, false}, between {false, false, true};
    const struct {
        const char *text;
        TrimOptions options;
        const char *expected;
        bool collapsed;
    } cases[] = {
        {"  a   b  ", both, "a b", true},
        {"  a   b  ", startOnly, "a   b  ", false},
        {"\t a b \n", endsOnly, "a b", false},
        {" a  b ", between, " a b ", true},
        {"ab", both, "ab", false},
        {"", both, "", false},
        {"   ", both, "", false},
        {"a  ", between, "a ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(TrimSpaces(text, c.options), QString::fromLatin1(c.expected));
        QString scratch;
        const QStringView trimmed = TrimSpaces(QStringView(text), c.options, scratch);
        EXPECT_EQ(trimmed, QString::fromLatin1(c.expected));
        const bool inText = trimmed.data() >= text.constData() && trimmed.data() <= text.constData() + text.size();
        EXPECT_EQ(!inText, c.collapsed);
    }
}
