#pragma once

// Names that match without regard to letter case, compared and hashed in their case-folded form
// (QString::toCaseFolded) without a QString per name: plain ASCII names are folded into a buffer
// on the stack, others go through QString::toCaseFolded.

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

class FoldedName {
public:
    explicit FoldedName(QStringView name);
    // A name written in UTF-8 (which must be valid) or in Latin-1.
    static FoldedName fromUtf8(QByteArrayView utf8);
    static FoldedName fromLatin1(QLatin1StringView latin1);

    QStringView view() const { return m_other.isNull() ? QStringView(m_ascii.data(), m_ascii.size()) : m_other; }
    // The hash of the folded form; equal names give equal hashes within a process.
    size_t hash() const { return qHash(view(), 0); }
    bool operator==(const FoldedName &other) const { return view() == other.view(); }

private:
    FoldedName() = default;
    // Folds ASCII text into the buffer; false (nothing kept) when text holds another character.
    template<typename Char>
    bool foldAscii(const Char *text, qsizetype size);

    QVarLengthArray<char16_t, 64> m_ascii;
    QString m_other;
};
