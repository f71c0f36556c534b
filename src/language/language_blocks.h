#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

// Applying a language: one fixed sequence of text blocks.
//
// ApplyLanguage(file) makes the file the current language (LanguageIni) and then writes its texts
// into every window: each window (or module) registers one or more blocks at their fixed slot, and
// the blocks run slot by slot in the order of LanguageSlot below, whatever order the modules were
// created or registered in. Blocks of one slot run in the order they were registered.
//
// Order matters: many blocks copy a caption that an earlier block has just set (the tool windows
// copy the main menu's player and command items; a heading label copies the window's caption set
// one row before), so a block must sit at or after the slot of every text it copies.
//
// Timing: ApplyLanguage runs once at start-up (the settings loader, right after the language is
// chosen and before any other setting is read) and again at every switch of language. A block
// registered after the first run (a window created late) runs at once when it is registered, so
// every block has run with the current language whatever order windows are created in.
//
// The update bracket: while the blocks run, the components named by SetLanguageUpdateBracket
// (the main window's toolbars, its two grids and its main menu) do not redraw; the bracket is
// closed in every case, also when a block throws.
//
// A block is usually a table (language_table.h): rows of object name, property, section, key and
// English default, plus copy rows, applied top to bottom, with code beside the table for the few
// rules a table cannot express.
//
// Texts that are looked up when they are shown (messages, status texts, progress captions) are
// not blocks: they call Lang at the moment they are shown.
//
// Tool windows that still apply their texts from their own ApplyLanguage member register that
// member here at their slot; turning them into tables is left to their owners.
enum class LanguageSlot {
    // The main window.
    MainMenu,           // main menu, explorer page, player popup targets, check-box popup
    MainPopups,         // player drop-down menus, tray menu, grid popup, ratings, status panel 0 width
    MainToolbarsPlayer, // toolbars, caption-mode popup, edit popup, catalog dialogs, player,
                        // groups list, search footers of every grid
    // The catalog and tool windows.
    Find,
    UpdateCatalog,
    ImportPlaylist,
    Export,
    AddItems,
    AutoUpdate,
    NewCatalog,
    Progress,
    ColorHighlighting,
    CopyMove,
    JumpToTime,
    ReplaceList,
    AddCharacters,
    DeleteCharacters,
    TrimSpaces,
    TrackNumbering,
    About,
    // The file-name tools and the tag editor.
    FileNameToTag,
    TagToFileName,
    TagEditor,
    // The duplicate finder, then the Options window.
    DuplicateFinder,
    Options,
    // The catalog grids' column headers, then the column chooser and the spread of the headers to
    // the tool windows' grids and column check boxes.
    ColumnHeaders,
    ColumnChooser,
    ColumnHeadersSpread,
    Count
};

// The name of a slot ("MainMenu" ...), for messages and tests.
QString LanguageSlotName(LanguageSlot slot);

using LanguageBlock = std::function<void()>;

// Registers block at slot. owner (may be null: the block lives as long as the program) ties the
// block to an object: once the owner is destroyed the block never runs again. name identifies the
// block in failure reports. When a language has already been applied, the block runs at once.
void RegisterLanguageBlock(LanguageSlot slot, QObject *owner, const QString &name, LanguageBlock block);

// The blocks' names at slot whose owners still live, in running order (tests and diagnostics).
QStringList LanguageBlockNames(LanguageSlot slot);

// The components whose drawing is suspended while a language is applied, in the order they are
// suspended and resumed. owner is their window: the bracket is dropped when the owner is destroyed.
void SetLanguageUpdateBracket(QObject *owner, const QList<QWidget *> &components);

// What one run of ApplyLanguage did.
struct LanguageApplyResult {
    int blocksRun = 0;
    QStringList failedBlocks; // "slot/name: reason" of every block that threw
};

// Applies the language file fileName: the file name used unchanged ("0", an empty name or a
// missing file give every text its English default). Reads the file once, then runs every
// registered block in slot order inside the update bracket. A block that throws is reported in
// the result and the following blocks still run, so one faulty window never leaves the rest of
// the program in the previous language. Afterwards every window that holds a block is fitted to
// its layout (FitWindowToLayout): a window too small for its new texts grows.
LanguageApplyResult ApplyLanguage(const QString &fileName);

// True once ApplyLanguage has run in this process.
bool LanguageEverApplied();
