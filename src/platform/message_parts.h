#pragma once

// What messages put into the patterns of the language's texts (LangFormat, platform/lang_format.h)
// besides plain values.

#include <QString>
#include <QtGlobal>

// A count as the messages write it: with the digit grouping of the user's locale ("17,523" in
// English, "17.523" in German). The C locale, which groups no digits, writes it as English does.
// Hand it to a "%s" placeholder (a "%d" one shows the text as written too).
QString LangCount(qint64 count);

// A reason put into a sentence of a pattern that ends the sentence itself ("Cannot open \"%s\": %s."):
// the reason without its own closing full stop, so that the sentence ends with one. An ellipsis
// ("...") is kept.
QString ReasonInSentence(const QString &reason);
