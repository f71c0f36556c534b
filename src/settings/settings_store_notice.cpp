/*
 * Turns the state of a RegistryStore into at most two kinds of warning box. The two message
 * builders return an empty text when there is nothing to say, and the Tell functions show whatever
 * else they return. Both share one set of strings for the whole run; the damaged-file path also
 * puts the store's last error there, which keeps the unsaved-changes path quiet about the same
 * reason.
 */
#include "settings/settings_store_notice.h"

#include "platform/dialogs.h"
#include "platform/lang_format.h"
#include "platform/message_parts.h"
#include "platform/language_text.h"
#include "platform/registry.h"

#include <QSet>

namespace {

// What the user has been told in this run: the damaged files and the reasons a save failed. The
// close's second save, or a failure the start has told already, brings no second message.
QSet<QString> &told()
{
    static QSet<QString> set;
    return set;
}

} // namespace

QString DamagedSettingsStoreMessage(RegistryStore &store)
{
    const QStringList problems = store.loadProblems();
    if (problems.isEmpty())
        return QString();
    // With three problems this gives the first one followed by "and 2 more".
    const QString reason = problems.size() == 1 ? problems.first()
                                                : LangFormat(LanguageText("SettingsStore", 2, "%s, and %d more"),
                                                             {problems.first(), problems.size() - 1});
    QString text = LangFormat(
        LanguageText("SettingsStore", 1, "The settings file \"%s\" could not be read completely: %s."),
        {store.filePath(), ReasonInSentence(reason)});
    // The copy has to be attempted before backupPath() is asked for its place. If either yields
    // nothing, the text below gives lastError() as the reason instead.
    if (store.keepDamagedOriginal() && !store.backupPath().isEmpty())
        return text + QStringLiteral("\n\n")
               + LangFormat(LanguageText("SettingsStore", 3,
                                         "The settings that could be read are used. The file was kept as \"%s\" and "
                                         "a new one takes its place."),
                            {store.backupPath()});
    return text + QStringLiteral("\n\n") + store.lastError() + QStringLiteral("\n\n")
           + LanguageText("SettingsStore", 4,
                          "The settings that could be read are used; what is changed in this run is not kept.");
}

QString UnsavedSettingsStoreMessage(const RegistryStore &store)
{
    if (!store.hasPendingChanges() || store.lastError().isEmpty())
        return QString();
    return store.lastError() + QStringLiteral("\n\n")
           + LanguageText("SettingsStore", 5, "The settings changed in this run could not be kept.");
}

void TellDamagedSettingsStore(RegistryStore &store, QWidget *parent)
{
    const QString key = QStringLiteral("damaged:") + store.filePath();
    // Tested before the message is built, because building it also makes the store keep the
    // damaged original.
    if (told().contains(key))
        return;
    const QString text = DamagedSettingsStoreMessage(store);
    if (text.isEmpty())
        return;
    // lastError() is read after the message was built, since keeping the original may have failed
    // there. An empty error does no harm in the set: the unsaved message is empty for it anyway.
    told() << key << store.lastError();
    Dialogs::messageBox(text, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, parent);
}

void TellUnsavedSettingsStore(const RegistryStore &store, QWidget *parent)
{
    const QString text = UnsavedSettingsStoreMessage(store);
    if (text.isEmpty() || told().contains(store.lastError()))
        return;
    told() << store.lastError();
    Dialogs::messageBox(text, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, parent);
}
