#include "block_test_support.h"

#include "platform/program_window.h"
#include "shell/program_language_file.h"

#include <QFile>
#include <QWidget>

namespace blocktest {

TextMap MakeTexts(const QString &tag, const std::function<bool(int)> &keep)
{
    TextMap texts;
    const QList<LangEntry> entries = ProgramLanguageFileEntries();
    for (int i = 0; i < entries.size(); ++i) {
        const LangEntry &e = entries[i];
        const auto key = std::pair(e.section.toLower(), e.key);
        if (texts.contains(key) || (keep && !keep(i)))
            continue;
        texts.insert(key, QStringLiteral("Ü%1 %2 %3").arg(tag, e.section).arg(e.key));
    }
    return texts;
}

QString WriteLanguage(const QTemporaryDir &dir, const QString &name, const TextMap &texts)
{
    QList<LangEntry> entries;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        entries.append({it.key().first, it.key().second, it.value()});
    const QString path = dir.filePath(name + QStringLiteral(".lng"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(LanguageFileBytes(entries));
    return path;
}

QString ExpectedRowText(const LangRow &row, const TextMap &texts)
{
    const QString text = texts.value({QString::fromLatin1(row.section).toLower(), row.key},
                                     QString::fromUtf8(row.englishDefault));
    return row.pattern ? QString::fromUtf8(row.pattern).replace(QLatin1String("%1"), text) : text;
}

QStringList RowMismatches(QObject *window, std::span<const LangRow> rows, const TextMap &texts)
{
    QStringList out;
    for (const LangRow &row : rows) {
        QObject *target = FindLanguageTarget(window, QString::fromLatin1(row.target));
        if (!target) {
            out << QStringLiteral("%1: missing").arg(QString::fromLatin1(row.target));
            continue;
        }
        const QString shown = LanguageText(target, row.prop);
        QString expected;
        if (row.isCopy()) {
            QObject *source = FindLanguageTarget(window, QString::fromLatin1(row.source));
            expected = LanguageText(source, row.sourceProp);
        } else {
            expected = ExpectedRowText(row, texts);
        }
        if (shown != expected)
            out << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(QString::fromLatin1(row.target), shown, expected);
    }
    return out;
}

QStringList MainCopyMismatches(QObject *window, std::span<const LangRow> rows)
{
    QStringList out;
    QWidget *main = FindProgramWindow(QStringLiteral("frmMain"));
    for (const LangRow &row : rows) {
        QObject *target = FindLanguageTarget(window, QString::fromLatin1(row.target));
        QObject *source = FindLanguageTarget(main, QString::fromLatin1(row.source));
        if (!target || !source) {
            out << QStringLiteral("%1/%2: missing")
                       .arg(QString::fromLatin1(row.target), QString::fromLatin1(row.source));
            continue;
        }
        if (LanguageText(target, row.prop) != LanguageText(source, row.sourceProp))
            out << QStringLiteral("%1: \"%2\" instead of \"%3\"")
                       .arg(QString::fromLatin1(row.target), LanguageText(target, row.prop),
                            LanguageText(source, row.sourceProp));
    }
    return out;
}

std::string Lines(const QStringList &mismatches)
{
    return mismatches.join(QLatin1Char('\n')).toStdString();
}

} // namespace blocktest

namespace blocktest {

TextMap MakeLongTexts()
{
    TextMap texts;
    for (const LangEntry &e : ProgramLanguageFileEntries()) {
        const auto key = std::pair(e.section.toLower(), e.key);
        if (texts.contains(key))
            continue;
        const QString base = e.englishDefault.trimmed();
        QString extra = base.left((base.size() * 2 + 4) / 5);
        extra.replace(QLatin1Char('a'), QChar(0xE4)).replace(QLatin1Char('o'), QChar(0xF6));
        texts.insert(key, extra.isEmpty() ? base : base + QLatin1Char(' ') + extra);
    }
    return texts;
}

} // namespace blocktest
