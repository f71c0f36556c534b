/*
 * Carries captions from the main window, as they stand at the time of the call, over to another
 * window. Both public functions look up frmMain once, send their pairs one by one through
 * copyFromMain and return the names it could not find. A failed pair does not stop the ones after
 * it. A later change of the main window's captions needs another call.
 */
#include "language/main_copy_rows.h"

#include "platform/program_window.h"

#include <QWidget>

namespace {

// One copy from the main window; a missing target or source is added to missing.
void copyFromMain(QObject *main, QObject *window, const QString &target, LangProp prop, const QString &source,
                  LangProp sourceProp, QStringList &missing)
{
    // A failed pair adds one name: the target when that is missing, even if the source is missing
    // too, otherwise the source.
    QObject *to = FindLanguageTarget(window, target);
    QObject *from = FindLanguageTarget(main, source);
    if (!to || !from)
        missing << (to ? source : target);
    else
        SetLanguageText(to, prop, LanguageText(from, sourceProp));
}

} // namespace

QStringList ApplyMainWindowCopies(QObject *window, std::span<const LangRow> rows)
{
    QStringList missing;
    QWidget *main = FindProgramWindow(QStringLiteral("frmMain"));
    for (const LangRow &row : rows)
        copyFromMain(main, window, QString::fromLatin1(row.target), row.prop, QString::fromLatin1(row.source),
                     row.sourceProp, missing);
    return missing;
}

QStringList ApplyPlayerSubmenuCopies(QObject *window, const char *suffix)
{
    const QString s = QString::fromLatin1(suffix);
    struct Pair {
        QString target;
        const char *source;
    };
    // The suffix goes on the targets and not on the sources: with "2", pPlayWMP2 takes the caption
    // of mWAPlayFile, as do pPlayWinamp2 and pPlayInt2.
    const Pair pairs[] = {
        {QStringLiteral("pWinamp") + s, "mWinAmp"},         {QStringLiteral("pPlayWinamp") + s, "mWAPlayFile"},
        {QStringLiteral("pAddWinamp") + s, "mWAQueueFile"}, {QStringLiteral("pWMP") + s, "mWMP"},
        {QStringLiteral("pPlayWMP") + s, "mWAPlayFile"},    {QStringLiteral("pAddWMP") + s, "mWAQueueFile"},
        {QStringLiteral("pIntPlayer") + s, "mIntPlayer"},   {QStringLiteral("pPlayInt") + s, "mWAPlayFile"},
        {QStringLiteral("pAddInt") + s, "mWAQueueFile"},
    };
    QStringList missing;
    QWidget *main = FindProgramWindow(QStringLiteral("frmMain"));
    for (const Pair &p : pairs)
        copyFromMain(main, window, p.target, LangProp::Caption, QString::fromLatin1(p.source), LangProp::Caption,
                     missing);
    return missing;
}
