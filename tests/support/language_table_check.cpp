/*
 * Checks a table of language rows against a live window by applying language files to it and
 * comparing the texts it then shows with those worked out from the table. The check builds texts
 * for the rows, writes them to a file, applies that file and looks at each target, once for each
 * stage: no file, a full file, a partial one, and the partial one again. The stages share the
 * window's state, so their order matters: texts left over from the full file can show only if it
 * was applied before the partial one. Faults gather in one list, each naming its stage or its
 * cause.
 */
#include "support/language_table_check.h"

#include "language/language_blocks.h"
#include "language/language_ini.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace testsupport {

namespace {

QString name(const char *objectName)
{
    return QString::fromLatin1(objectName);
}

// Names a row in a fault line by its section and key, such as "Label1 (Catalog 74)", or by its
// source when it is a copy.
QString describe(const LangRow &row)
{
    return row.isCopy() ? name(row.target) + QStringLiteral(" (copy of ") + name(row.source) + QLatin1Char(')')
                        : name(row.target) + QStringLiteral(" (") + name(row.section) + QLatin1Char(' ')
                              + QString::number(row.key) + QLatin1Char(')');
}

// The text of row under texts (the default when texts lack the key), pattern applied.
QString expectedText(const LangRow &row, const LanguageTexts &texts)
{
    // A key that is present counts even when its text is empty: only a missing section or key
    // falls back to the English default.
    const auto section = texts.constFind(name(row.section));
    QString text = QString::fromUtf8(row.englishDefault);
    if (section != texts.constEnd() && section->contains(row.key))
        text = section->value(row.key);
    // The pattern goes around a default as well as a file's text: "%1:" with "Full Catalog.74" is
    // expected as "Full Catalog.74:".
    return row.pattern ? QString::fromUtf8(row.pattern).replace(QLatin1String("%1"), text) : text;
}

// True when row is the last row of the table that writes its target's text.
bool lastWriter(std::span<const LangRow> rows, size_t index)
{
    // Only rows further down can overwrite this one, and only with the same target and the same
    // property; two properties of one target don't compete. Copy rows count as writers too.
    for (size_t i = index + 1; i < rows.size(); ++i)
        if (qstrcmp(rows[i].target, rows[index].target) == 0 && rows[i].prop == rows[index].prop)
            return false;
    return true;
}

void checkState(QObject *window, std::span<const LangRow> rows, const LanguageTexts &texts, const QString &stage,
                const QStringList &forbidden, QStringList &faults)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const LangRow &row = rows[i];
        // A target written by several rows shows the text of the last one, so comparing the
        // earlier rows would report faults that are none.
        if (!lastWriter(rows, i))
            continue;
        QObject *target = FindLanguageTarget(window, name(row.target));
        // checkLanguageTable has already listed the missing targets once, so they are not reported
        // again at every stage.
        if (!target)
            continue;
        const QString shown = LanguageText(target, row.prop);
        if (row.isCopy()) {
            // A copy is compared with what its source shows now, not with a text from the file, so
            // a wrong source is reported at its own row and not here.
            const QString source = LanguageText(FindLanguageTarget(window, name(row.source)), row.sourceProp);
            if (shown != source)
                faults << stage + QStringLiteral(": ") + describe(row) + QStringLiteral(" shows \"") + shown
                              + QStringLiteral("\", its source \"") + source + QLatin1Char('"');
        } else {
            const QString expected = expectedText(row, texts);
            if (shown != expected)
                faults << stage + QStringLiteral(": ") + describe(row) + QStringLiteral(" shows \"") + shown
                              + QStringLiteral("\", expected \"") + expected + QLatin1Char('"');
        }
        // A copy row whose source kept the same old text passes the comparison above; this search
        // for the old file's tag still finds it.
        for (const QString &old : forbidden)
            if (shown.contains(old))
                faults << stage + QStringLiteral(": ") + describe(row) + QStringLiteral(" still shows \"") + old
                              + QLatin1Char('"');
    }
}

} // namespace

bool writeLanguageFile(const QString &path, const LanguageTexts &texts)
{
    QByteArray bytes;
    for (auto s = texts.constBegin(); s != texts.constEnd(); ++s) {
        // A section becomes "[Catalog]" and each key under it a line such as "74=Full Catalog.74",
        // in the sorted order of the maps.
        bytes += '[' + s.key().toUtf8() + "]\r\n";
        for (auto k = s->constBegin(); k != s->constEnd(); ++k)
            bytes += QByteArray::number(k.key()) + '=' + k.value().toUtf8() + "\r\n";
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

LanguageTexts languageTextsFor(std::span<const LangRow> rows, const QString &tag, int every)
{
    LanguageTexts texts;
    int n = 0;
    for (const LangRow &row : rows) {
        if (row.isCopy())
            continue;
        // Copy rows were passed over before n is counted, so every picks among key rows alone:
        // with 2, the key rows 0, 2, 4 get a text and 1, 3 keep their defaults. A key used by
        // several rows is in the file once one of them is picked.
        if (every > 1 && n++ % every != 0)
            continue;
        texts[name(row.section)][row.key] = tag + QLatin1Char(' ') + name(row.section) + QLatin1Char('.')
                                            + QString::number(row.key);
    }
    return texts;
}

LanguageTexts longerEnglishTexts(const QList<LangEntry> &entries, double extra)
{
    LanguageTexts texts;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    for (const LangEntry &e : entries) {
        QString text = e.englishDefault;
        qsizetype end = text.size();
        // Steps back over closing punctuation and spaces, so that the padding lands after the last
        // letter or digit; a text with neither gets it at the front.
        while (end > 0 && !text.at(end - 1).isLetterOrNumber())
            --end;
        // The share is taken of the whole text, punctuation included, and rounded up: "Open..."
        // with 0.4 has 7 characters, 2.8 becomes 3, and the result is "Openabc...".
        const auto more = qsizetype(std::ceil(text.size() * extra));
        QString padding;
        for (qsizetype i = 0; i < more; ++i)
            padding += letters.at(i % letters.size());
        texts[e.section][e.key] = text.insert(end, padding);
    }
    return texts;
}

QStringList languageTableSnapshot(QObject *window, std::span<const LangRow> rows)
{
    QStringList texts;
    // One entry per row in table order, copy rows included, so that two snapshots of the same rows
    // can be compared entry by entry.
    for (const LangRow &row : rows)
        texts << LanguageText(FindLanguageTarget(window, name(row.target)), row.prop);
    return texts;
}

QStringList checkLanguageTable(QObject *window, std::span<const LangRow> rows, const QString &folder)
{
    QStringList faults;
    for (const QString &missing : MissingLanguageTargets(window, rows))
        faults << QStringLiteral("no component named ") + missing;

    const auto apply = [&faults](const QString &file, const QString &stage) {
        const LanguageApplyResult result = ApplyLanguage(file);
        for (const QString &failure : result.failedBlocks)
            faults << stage + QStringLiteral(": block failed: ") + failure;
    };

    // Here "0" takes the place of a path and stands for no language file; the empty texts given to
    // checkState make every key row expect its default.
    apply(QStringLiteral("0"), QStringLiteral("no file"));
    checkState(window, rows, {}, QStringLiteral("no file"), {}, faults);

    const LanguageTexts full = languageTextsFor(rows, QStringLiteral("Full"));
    const QString fullPath = QDir(folder).filePath(QStringLiteral("FullTable.lng"));
    // Without the file the later stages would compare against texts that were never applied, so
    // the check ends here with the faults found so far.
    if (!writeLanguageFile(fullPath, full))
        return faults << QStringLiteral("cannot write ") + fullPath;
    apply(fullPath, QStringLiteral("full file"));
    checkState(window, rows, full, QStringLiteral("full file"), {}, faults);

    // Leaving out every second key row is what shows whether a text missing from the new file goes
    // back to its default. The tag "Part" differs from "Full", so a leftover can be told by its
    // "Full " prefix.
    const LanguageTexts partial = languageTextsFor(rows, QStringLiteral("Part"), 2);
    const QString partialPath = QDir(folder).filePath(QStringLiteral("PartTable.lng"));
    if (!writeLanguageFile(partialPath, partial))
        return faults << QStringLiteral("cannot write ") + partialPath;
    apply(partialPath, QStringLiteral("partial file"));
    checkState(window, rows, partial, QStringLiteral("partial file"), {QStringLiteral("Full ")}, faults);

    // Taken before the second application, this catches texts that build on what is already shown,
    // such as a pattern applied twice. Nothing sets the language back afterwards.
    const QStringList once = languageTableSnapshot(window, rows);
    apply(partialPath, QStringLiteral("partial file again"));
    if (languageTableSnapshot(window, rows) != once)
        faults << QStringLiteral("applying the same file twice changed texts");
    return faults;
}

} // namespace testsupport
