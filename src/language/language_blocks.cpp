/*
 * Keeps one process-wide table of text-writing callbacks, a list per slot, and runs them to bring
 * a language on screen. Registering appends to a slot's list and, once the applied flag is set,
 * also runs the new block on the spot. Applying freezes the bracketed widgets, loads the file,
 * sets that flag, walks the slots and finally refits the windows that own blocks. Owners and
 * widgets are held through QPointer, so one destroyed in the meantime is noticed and skipped.
 */
#include "language/language_blocks.h"

#include "language/language_ini.h"
#include "platform/window_fit.h"
#include "platform/memory_reserve.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

#include <array>
#include <exception>

namespace {

struct RegisteredBlock {
    // A QPointer reads null both when no owner was given and when the owner has died; this flag
    // tells the two apart.
    bool owned = false; // tied to an owner (a null owner means "for the whole run")
    QPointer<QObject> owner;
    QString name;
    LanguageBlock run;
};

struct Registry {
    std::array<QList<RegisteredBlock>, size_t(LanguageSlot::Count)> bySlot;
    bool bracketOwned = false;
    QPointer<QObject> bracketOwner;
    QList<QPointer<QWidget>> bracket;
    bool applied = false;
};

// Built on the first call, so a module may register a block even during static initialisation.
Registry &registry()
{
    static Registry r;
    return r;
}

bool alive(const RegisteredBlock &b)
{
    return !b.owned || !b.owner.isNull();
}

// Runs one block; a failure is written into result and does not stop the caller.
void runBlock(LanguageSlot slot, const RegisteredBlock &block, LanguageApplyResult &result)
{
    QString reason;
    try {
        // Counted before the call, so a block that throws is included: three blocks with one
        // failure give blocksRun 3 and one entry in failedBlocks.
        ++result.blocksRun;
        block.run();
        return;
    } catch (const std::exception &e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    const QString failure = LanguageSlotName(slot) + QLatin1Char('/') + block.name + QStringLiteral(": ") + reason;
    qWarning("Language block failed: %s", qUtf8Printable(failure));
    result.failedBlocks << failure;
}

// Suspends the drawing of the bracket's components for its lifetime; resumes them in the same
// order, each to the state it had, however the scope is left.
class UpdateBracket {
public:
    UpdateBracket()
    {
        Registry &r = registry();
        // Only an owned bracket is dropped with its owner; one set with a null owner stays for the
        // whole run.
        if (r.bracketOwned && r.bracketOwner.isNull())
            r.bracket.clear();
        for (const QPointer<QWidget> &w : r.bracket) {
            if (!w)
                continue;
            // The state is read before it is changed. A widget must stand in the list once: a
            // second entry would record false and leave it frozen at the end.
            m_widgets.append({w, w->updatesEnabled()});
            w->setUpdatesEnabled(false);
        }
    }
    ~UpdateBracket()
    {
        // The destructor may run while an exception unwinds, where a second one escaping would end
        // the program.
        EndWithoutThrowing([this] {
            for (const Suspended &s : m_widgets)
                if (s.widget)
                    s.widget->setUpdatesEnabled(s.wasEnabled);
        });
    }
    UpdateBracket(const UpdateBracket &) = delete;
    UpdateBracket &operator=(const UpdateBracket &) = delete;

private:
    struct Suspended {
        QPointer<QWidget> widget;
        bool wasEnabled = true;
    };
    QList<Suspended> m_widgets;
};

} // namespace

QString LanguageSlotName(LanguageSlot slot)
{
    static const char *const names[] = {
        "MainMenu",
        "MainPopups",
        "MainToolbarsPlayer",
        "Find",
        "UpdateCatalog",
        "ImportPlaylist",
        "Export",
        "AddItems",
        "AutoUpdate",
        "NewCatalog",
        "Progress",
        "ColorHighlighting",
        "CopyMove",
        "JumpToTime",
        "ReplaceList",
        "AddCharacters",
        "DeleteCharacters",
        "TrimSpaces",
        "TrackNumbering",
        "About",
        "FileNameToTag",
        "TagToFileName",
        "TagEditor",
        "DuplicateFinder",
        "Options",
        "ColumnHeaders",
        "ColumnChooser",
        "ColumnHeadersSpread",
    };
    // Catches a missing or surplus name, but not two names in the wrong order: the list must
    // follow LanguageSlot entry by entry.
    static_assert(std::size(names) == size_t(LanguageSlot::Count), "one name per slot");
    const auto index = size_t(slot);
    return index < std::size(names) ? QString::fromLatin1(names[index]) : QString();
}

void RegisterLanguageBlock(LanguageSlot slot, QObject *owner, const QString &name, LanguageBlock block)
{
    if (slot >= LanguageSlot::Count || !block)
        return;
    QList<RegisteredBlock> &list = registry().bySlot[size_t(slot)];
    // Dead entries of this slot are dropped here, so windows opened and closed repeatedly do not
    // make the list grow.
    list.removeIf([](const RegisteredBlock &b) { return !alive(b); });
    RegisteredBlock entry {owner != nullptr, QPointer<QObject>(owner), name, std::move(block)};
    list.append(entry);
    // The local copy is run, not the list's element, because the block may itself register at this
    // slot and make the list reallocate. A failure here reaches only the log.
    if (registry().applied) {
        LanguageApplyResult ignored;
        runBlock(slot, entry, ignored);
    }
}

QStringList LanguageBlockNames(LanguageSlot slot)
{
    QStringList names;
    if (slot >= LanguageSlot::Count)
        return names;
    for (const RegisteredBlock &b : registry().bySlot[size_t(slot)])
        if (alive(b))
            names << b.name;
    return names;
}

void SetLanguageUpdateBracket(QObject *owner, const QList<QWidget *> &components)
{
    Registry &r = registry();
    r.bracketOwned = owner != nullptr;
    r.bracketOwner = owner;
    r.bracket.clear();
    for (QWidget *w : components)
        r.bracket.append(QPointer<QWidget>(w));
}

LanguageApplyResult ApplyLanguage(const QString &fileName)
{
    LanguageApplyResult result;
    const UpdateBracket bracket;
    LoadLanguageFile(fileName);
    // Set before the loop, so a block registered by a running block runs at once. If its slot is
    // still to come, the loop runs it again, so blocks must bear repetition.
    registry().applied = true;
    for (size_t s = 0; s < size_t(LanguageSlot::Count); ++s) {
        // A copy: a block may register another (a window made while texts are applied).
        const QList<RegisteredBlock> blocks = registry().bySlot[s];
        for (const RegisteredBlock &b : blocks)
            if (alive(b))
                runBlock(LanguageSlot(s), b, result);
    }
    // Longer texts need more room: every window that holds a block grows to what its layout
    // now needs.
    QList<QPointer<QWidget>> windows;
    // Several blocks of one window lead to a single fit, and owners that are not widgets are
    // passed over. The bracket is still open, so bracketed widgets stay frozen until the fitting
    // is done.
    for (const QList<RegisteredBlock> &blocks : registry().bySlot)
        for (const RegisteredBlock &b : blocks)
            if (auto *w = qobject_cast<QWidget *>(b.owner.data()); w && !windows.contains(w->window()))
                windows.append(w->window());
    for (const QPointer<QWidget> &w : windows)
        FitWindowToLayout(w);
    return result;
}

bool LanguageEverApplied()
{
    return registry().applied;
}
