/*
 * Lets the user edit the tags of loaded files in two grids, one for ID3v1 values and one for the
 * second tag, with panels above that show the selected rows. A selection change fills the panels
 * from the cells, and a change in a panel field is written back to the selected rows. Row r is the
 * same file in both grids, so kinds, colours, removals and unsaved marks are handled by shared row
 * number. Three flags stop echoes: m_refreshing while panels are filled, EditorsRefreshing while
 * selection handling is to rest, GridCellEditing while a cell is typed in. Loading and saving run
 * as progress jobs through global hooks.
 */
#include "tageditor/tag_editor_window.h"

#include "catalog/add_items_window.h"
#include "catalog/cancelled_files.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "language/lang_format.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/tag_editor_texts.h"
#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/inputless_pump.h"
#include "platform/line_box.h"
#include "platform/language_text.h"
#include "platform/platform_shell.h"
#include "platform/cell_text_delegate.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/color_swatch.h"
#include "settings/options_window.h"
#include "settings/tcolor.h"
#include "settings/window_positions.h"
#include "formats/catalog_columns.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "shell/main_window.h"
#include "platform/menu_builder.h"
#include "platform/named_widgets.h"
#include "platform/one_line_label.h"
#include "shell/search_footer_commands.h"
#include "tageditor/editor_cell_delegate.h"
#include "tageditor/editor_genres.h"
#include "tageditor/editor_rows.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_kinds.h"
#include "tageditor/text_box_view.h"
#include "tageditor/track_numbering_window.h"
#include "tageditor/tag_editor_save_job.h"
#include "nametools/trim_spaces_window.h"
#include "nametools/trim_text.h"
#include "document/catalog_state.h"
#include "tags/tag_records.h"
#include "views/find_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QUndoStack>
#include <QVBoxLayout>

// OpenFromCatalog does nothing while this is null. The destructor resets it when it points at the
// window being destroyed, so that command cannot reach a dead window.
TfrmTagEdit *frmTagEdit = nullptr;

namespace {

// Widths by column index for the main grid and the ID3v1 grid. makeGrid reads one entry for each
// column without a bounds check, so a column added to EditCol or V1Col needs its width added here
// at the same position.
const int kMainWidths[] = {100, 100, 80, 35, 40, 85, 85, 90, 85, 70, 75, 90, 125, 85, 73, 83, 115, 210};
const int kV1Widths[] = {200, 150, 120, 35, 40, 100, 120, 87, 210, 180};

// The colours of the kinds as the Options window starts them.
qint32 defaultKindColor(const char *swatch)
{
    // The wrapper makes == compare the characters; comparing two const char pointers would compare
    // addresses. A name that matches none of the cases gets the last colour below.
    const QLatin1String s(swatch);
    if (s == QLatin1String("shTEID3v1v2"))
        return 0xCCFFCC;
    if (s == QLatin1String("shTEID3v2") || s == QLatin1String("shTEOgg"))
        return 0x99FFFF;
    if (s == QLatin1String("shTEWma"))
        return 0xFFF4FF;
    if (s == QLatin1String("shTENoTagsNotFound"))
        return 0x99CCFF;
    return 0xFFFFCC;
}

// Gives an invalid colour for a kind that has no swatch, which ApplyRowColors takes as "keep the
// colour of the row above". Otherwise the colour currently set in the Options window wins, and the
// built-in default serves while that window or its swatch does not exist.
QColor kindColor(const QString &kind)
{
    const char *name = EditorKinds::SwatchNameFor(kind);
    if (!name)
        return QColor();
    if (frmOptions)
        if (auto *swatch = frmOptions->findChild<ColorSwatch *>(QString::fromLatin1(name)))
            return swatch->color();
    return TColors::toQColor(defaultKindColor(name));
}

// Creates a panel field with its object name and typing rules. The parent owns the field, so
// nobody deletes it by hand.
QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength = 0, bool digits = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The limits hold for typing; a longer value of a file is shown and kept whole.
    TakeWholeTexts(e, maxLength, digits);
    return e;
}

// Hands back the same pointer with its concrete type, so a widget can be created, named and stored
// in one expression without a cast.
template<class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A working menu item and its greyed twin; the twin starts hidden.
QAction *addTwin(QMenu *menu, const char *name, const char *twinName, const QString &text, QAction *&twin,
                 const QKeySequence &key = {})
{
    // The greyed twin comes back through the reference parameter and gets no shortcut, so the key
    // belongs to the working item alone. Whoever switches the pair must change both visibilities,
    // as setCommandsShown and UpdateUndoRedoMenu do, or the menu shows two entries or none.
    QAction *a = AddMenuItem(menu, name, text, key);
    twin = AddMenuItem(menu, twinName, text);
    twin->setEnabled(false);
    twin->setVisible(false);
    return a;
}

// Sets a panel field's text whatever its widget type. This emits the field's change signal, which
// leads to writeField; callers that only display a value must have m_refreshing set, or the text
// is written into the selected cells. ClearEditors uses that same effect on purpose.
void setTextOf(QWidget *field, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(field)) {
        ShowInLineBox(e, text);
    } else if (auto *c = qobject_cast<QComboBox *>(field)) {
        if (c->isEditable())
            ShowInLineBox(c->lineEdit(), text);
        else if (c->currentText() != text)
            c->setEditText(text);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(field)) {
        ShowInTextBox(m, text);
    }
}

// Whether field shows the start of a text too long for it (and writes nothing back).
bool showsCutText(QWidget *field)
{
    // Covers line edits and editable combo boxes only; a multi-line box ends at the final false.
    // That is why the connection of memComment asks ShowsCutText itself before it calls
    // writeField.
    if (auto *e = qobject_cast<QLineEdit *>(field))
        return ShowsCutText(e);
    if (auto *c = qobject_cast<QComboBox *>(field))
        return c->lineEdit() && ShowsCutText(c->lineEdit());
    return false;
}

} // namespace

// The order of the build steps matters. The menus come first because the grids take their context
// menu actions from them, the panels and grids come before the connections that use them, and the
// genre lists come after the grids because they read the main grid's genre column.
TfrmTagEdit::TfrmTagEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagEdit"));
    setWindowTitle(QStringLiteral("Tag Editor"));
    setMinimumSize(615, 365);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 0);
    // Each grid has its own undo history, and UpdateUndoRedoMenu shows the one of the active tab.
    // Qt accepts an undo limit only on an empty stack, so it is set right after creation.
    AdvGridUndoRedoV1 = new QUndoStack(this);
    AdvGridUndoRedoV1->setUndoLimit(50);
    AdvGridUndoRedo = new QUndoStack(this);
    AdvGridUndoRedo->setUndoLimit(50);

    buildMenus();
    // The lyrics and picture file dialogs: their titles and (once a language gives one) their
    // filters, as the language applies them.
    for (const char *dialog : {"OpenText", "SaveText", "OpenPic", "SavePic"})
        named(new QObject(this), dialog);
    SplitterPanelSG = named(new QSplitter(Qt::Vertical, this), "SplitterPanelSG");
    SplitterPanelSG->setChildrenCollapsible(false);
    root->addWidget(SplitterPanelSG, 1);
    buildPanels();
    buildGrids();
    // Index 1 is the grid panel, which buildGrids added second: extra window height goes to the
    // rows and not to the fields.
    SplitterPanelSG->setStretchFactor(1, 1);
    SplitterPanelSG->setSizes({305, 300});
    AdvStatusBar = named(new QStatusBar(this), "AdvStatusBar");
    AdvStatusBar->setSizeGripEnabled(true);
    const int widths[] = {200, 250, 194};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new OneLineLabel(AdvStatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("AdvStatusBarPanel%1").arg(i));
        StatusPanels[i]->setFixedWidth(widths[i]);
        AdvStatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    root->addWidget(AdvStatusBar);
    m_player.attach(this, root, AdvStatusBar);
    connectFields();
    connectPicturesAndTexts();
    connectCommands();
    GenreListsRefresh();
    ResetToEmptyEditor(v1Grid(), mainGrid());
    // The window starts on the second tab. The menu was built with the first tab's item checked;
    // AdvTabSetChange checks the second one, and the exclusive action group unchecks the first.
    AdvTabSet->setCurrentIndex(1);
    AdvTabSetChange(1);

    // The job that fills this editor, and where its sources are.
    SetEditorFillTarget(this);
    // The rows to save are read when the job runs, not when it is requested. mTagsRefreshClick
    // trims the rows of the same selection just before, so nothing between the two may change the
    // selection, or untrimmed rows would be saved.
    SetEditorSaveRunner([this](JobRunner &r) {
        const QRect area = selectionArea();
        SaveRows(r, area.top(), area.bottom());
    });
    // The sources are global and outlive this window. They are asked at the time of a load, so
    // each lambda looks up the catalog, the find window or the menu item afresh and answers an
    // absent one with an empty list.
    EditorFillSources &sources = editorFillSources();
    sources.refreshInCatalog = [this] { return mRefreshInCatalog->isChecked(); };
    sources.catalogSelection = [] {
        CatalogDocument *doc = TheCatalog();
        if (!doc || !catalogHooks().selection)
            return QList<EditorLoadEntry>();
        const QRect sel = catalogHooks().selection();
        // The job lets the events through while a long selection is read.
        return GridEntries(doc->sg(), sel.top(), sel.bottom(), ColFilePath, ColFileName, -1,
                           [] { JobRunner::instance().pumpWhenDue(); });
    };
    sources.findSelection = [] {
        if (!frmFind || !frmFind->sg)
            return QList<EditorLoadEntry>();
        const QRect sel = frmFind->sg->selectionRect();
        return GridEntries(*frmFind->sg->grid(), sel.top(), sel.bottom(), 7, -1, 8,
                           [] { JobRunner::instance().pumpWhenDue(); });
    };
    // The main window's command opens this editor.
    if (frmMain && frmMain->mID3Edit)
        connect(frmMain->mID3Edit, &QAction::triggered, this, [] { OpenFromCatalog(); });
    UpdateStatusBar();
    UpdateUndoRedoMenu();
    RegisterLanguageBlock(LanguageSlot::TagEditor, this, QStringLiteral("Tag Editor"),
                          [this] { ApplyTagEditorTexts(this); });
}

// Takes back the global hooks before the window goes, since several of them capture this; a job
// started later would otherwise call into a destroyed object. Shared pointers are reset only when
// they still point at this window, so another instance's registration there is left alone.
TfrmTagEdit::~TfrmTagEdit()
{
    SetEditorFillTarget(nullptr);
    SetEditorSaveRunner(nullptr);
    SetPictureJobBodies(nullptr, nullptr);
    if (frmTagTrackNum && frmTagTrackNum->editorTarget == this)
        frmTagTrackNum->editorTarget = nullptr;
    EditorFillSources &sources = editorFillSources();
    sources.refreshInCatalog = nullptr;
    sources.catalogSelection = nullptr;
    sources.findSelection = nullptr;
    if (frmTagEdit == this)
        frmTagEdit = nullptr;
}

// Creates the actions the rest of the class refers to, so it has to run before buildGrids and the
// connect methods. Undo, redo and several lyrics and picture commands are pairs of a working item
// and a greyed twin, of which one is shown at a time.
void TfrmTagEdit::buildMenus()
{
    QMenuBar *bar = AddMenuBar(this);
    QMenu *m = AddSubMenu(bar, "mFile", QStringLiteral("File"));
    mAddFiles = AddMenuItem(m, "mAddFiles", QStringLiteral("Add Files"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mAddFolder = AddMenuItem(m, "mAddFolder", QStringLiteral("Add Folder"), QKeySequence(Qt::CTRL | Qt::Key_D));
    m->addSeparator();
    mClose = AddMenuItem(m, "mClose", QStringLiteral("Close"), QKeySequence(Qt::ALT | Qt::Key_X));

    m = AddSubMenu(bar, "mEdit", QStringLiteral("Edit"));
    mUndo = addTwin(m, "mUndo", "mUndoDiz", QStringLiteral("Undo"), mUndoDiz);
    mRedo = addTwin(m, "mRedo", "mRedoDiz", QStringLiteral("Redo"), mRedoDiz);
    m->addSeparator();
    mSelAll = AddMenuItem(m, "mSelAll", QStringLiteral("Select All"));
    mEditSg = AddMenuItem(m, "mEditSg", QStringLiteral("Edit"));
    mClear = AddMenuItem(m, "mClear", QStringLiteral("Clear Fields"));
    mClearSg = AddMenuItem(m, "mClearSg", QStringLiteral("Clear Selected"));
    mDelRow = AddMenuItem(m, "mDelRow", QStringLiteral("Remove Items"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m->addSeparator();
    mCopyFromID2 = AddMenuItem(m, "mCopyFromID2", QStringLiteral("ID3v1 <= ID3v2"), QKeySequence(Qt::CTRL | Qt::Key_1));
    mCopyToID2 = AddMenuItem(m, "mCopyToID2", QStringLiteral("ID3v1 => ID3v2"), QKeySequence(Qt::CTRL | Qt::Key_2));
    mReplaceOnlyEmpty = AddCheckItem(m, "mReplaceOnlyEmpty", QStringLiteral("Fill Empty Fields Only"), false);
    m->addSeparator();
    mTagsRefresh = AddMenuItem(m, "mTagsRefresh", QStringLiteral("Refresh Tags"),
                               QKeySequence(Qt::CTRL | Qt::Key_Return));
    m->addSeparator();
    mSongText = AddSubMenu(m, "mSongText", QStringLiteral("Lyrics"));
    mOpenText = addTwin(mSongText, "mOpenText", "mOpenTextDiz", QStringLiteral("Open"), mOpenTextDiz);
    mSaveText = addTwin(mSongText, "mSaveText", "mSaveTextDiz", QStringLiteral("Save"), mSaveTextDiz);
    mPic = AddSubMenu(m, "mPic", QStringLiteral("Image"));
    mPicFullSize = AddMenuItem(mPic, "mPicFullSize", QStringLiteral("Show in Full Size"));
    mPicAnimate = AddCheckItem(mPic, "mPicAnimate", QStringLiteral("Animated"), true);
    mPic->addSeparator();
    mOpenPic = addTwin(mPic, "mOpenPic", "mOpenPicDiz", QStringLiteral("Load From File..."), mOpenPicDiz);
    mSavePic = addTwin(mPic, "mSavePic", "mSavePicDiz", QStringLiteral("Save Selected..."), mSavePicDiz);
    mSaveAllPic = AddMenuItem(mPic, "mSaveAllPic", QStringLiteral("Save All..."));
    mPic->addSeparator();
    mPicDel = addTwin(mPic, "mPicDel", "mPicDelDiz", QStringLiteral("Delete Selected"), mPicDelDiz);
    mPicDelAll = AddMenuItem(mPic, "mPicDelAll", QStringLiteral("Delete All..."));

    m = AddSubMenu(bar, "mView", QStringLiteral("View"));
    mID3v1Edit = AddCheckItem(m, "mID3v1Edit", QStringLiteral("ID3v1 Editing"), true);
    mID3v2Edit = AddCheckItem(m, "mID3v2Edit", QStringLiteral("ID3v2 Editing"), true);
    mTextPicEdit = AddCheckItem(m, "mTextPicEdit", QStringLiteral("Image and Lyrics"), true);
    m->addSeparator();
    mID3v1TagsTab = AddCheckItem(m, "mID3v1TagsTab", QStringLiteral("ID3v1 Tags Tab"), true,
                                 QKeySequence(Qt::ALT | Qt::Key_1));
    mID3v2TagsTab = AddCheckItem(m, "mID3v2TagsTab", QStringLiteral("ID3v2 Tags Tab"), false,
                                 QKeySequence(Qt::ALT | Qt::Key_2));
    // An action group is exclusive by default, so checking one tab item unchecks the other.
    // AdvTabSetChange relies on this and only ever checks the item of the new tab.
    auto *tabs = new QActionGroup(this);
    tabs->addAction(mID3v1TagsTab);
    tabs->addAction(mID3v2TagsTab);

    m = AddSubMenu(bar, "mService", QStringLiteral("Service"));
    mAutorepace = AddMenuItem(m, "mAutorepace", QStringLiteral("Replace Character Combinations"),
                              QKeySequence(Qt::CTRL | Qt::Key_R));
    mAutorepList = AddMenuItem(m, "mAutorepList", QStringLiteral("Character Combinations List..."),
                               QKeySequence(Qt::ALT | Qt::Key_R));
    m->addSeparator();
    mAddSymbols = AddMenuItem(m, "mAddSymbols", QStringLiteral("Add Symbols..."),
                              QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    mDelSymbols = AddMenuItem(m, "mDelSymbols", QStringLiteral("Delete Symbols..."),
                              QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    m->addSeparator();
    mDelSpaces = AddMenuItem(m, "mDelSpaces", QStringLiteral("Trim spaces..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    mDelSpacesAuto = AddCheckItem(m, "mDelSpacesAuto", QStringLiteral("Trim spaces automatically"), true);
    m->addSeparator();
    mFind = AddCheckItem(m, "mFind", QStringLiteral("Search Footer"), false);
    mFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The footer of the active grid, shown or hidden by the item; the item follows it as the menu
    // opens.
    connect(mFind, &QAction::triggered, this, [this](bool on) { ShowSearchFooter(activeView(), on); });
    connect(m, &QMenu::aboutToShow, this, [this] {
        // A missing footer and a hidden one both leave the item unchecked. The footer belongs to
        // the active view, so the check mark can differ between the two tabs.
        const GridSearchFooter *footer = activeView()->existingSearchFooter();
        mFind->setChecked(footer && !footer->isHidden());
    });
    mTagTrack = AddMenuItem(m, "mTagTrack", QStringLiteral("Track Numbering"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mSymbReg = AddSubMenu(m, "mSymbReg", QStringLiteral("Characters Case"));
    AddMenuItem(mSymbReg, "mSRDown", QStringLiteral("lower case"));
    AddMenuItem(mSymbReg, "mSRUp", QStringLiteral("UPPER CASE"));
    AddMenuItem(mSymbReg, "mSREvFirstBig", QStringLiteral("Capitalize Every Word"));
    AddMenuItem(mSymbReg, "mSRFirstWordBig", QStringLiteral("Capitalize first word"));

    m = AddSubMenu(bar, "mProperties", QStringLiteral("Options"));
    mSaveID3v1 = AddCheckItem(m, "mSaveID3v1", QStringLiteral("Save ID3v1"), true);
    mSaveID3v2 = AddCheckItem(m, "mSaveID3v2", QStringLiteral("Save ID3v2"), true);
    m->addSeparator();
    mColorHighlight = AddCheckItem(m, "mColorHighlight", QStringLiteral("Color Highlighting"), true);
    mClearGrid = AddCheckItem(m, "mClearGrid", QStringLiteral("Clear the Grid on Close"), true);
    mRefreshInCatalog = AddCheckItem(m, "mRefreshInCatalog", QStringLiteral("Refresh Tags in a Catalog"), true);
    mSynchGridPos = AddCheckItem(m, "mSynchGridPos", QStringLiteral("Synchronize Selected Positions"), false);

    buildPictureMenus();
}

// The picture popup repeats the commands of the Image submenu as separate actions, so a change of
// a command's visibility or check state has to be made in both places.
void TfrmTagEdit::buildPictureMenus()
{
    AdvPopupMenuImg = MakePopupMenu(this, "AdvPopupMenuImg");
    pImgFullSize = AddMenuItem(AdvPopupMenuImg, "pImgFullSize", QStringLiteral("Show in Full Size"));
    pImgAnimate = AddCheckItem(AdvPopupMenuImg, "pImgAnimate", QStringLiteral("Animated"), true);
    AdvPopupMenuImg->addSeparator();
    pImgAdd = addTwin(AdvPopupMenuImg, "pImgAdd", "pImgAddDiz", QStringLiteral("Load From File..."), pImgAddDiz);
    pImgSaveSel = addTwin(AdvPopupMenuImg, "pImgSaveSel", "pImgSaveSelDiz", QStringLiteral("Save Selected..."),
                          pImgSaveSelDiz);
    pImgSaveAll = AddMenuItem(AdvPopupMenuImg, "pImgSaveAll", QStringLiteral("Save All..."));
    AdvPopupMenuImg->addSeparator();
    pImgDelSel = addTwin(AdvPopupMenuImg, "pImgDelSel", "pImgDelSelDiz", QStringLiteral("Delete Selected"),
                         pImgDelSelDiz);
    pImgDelAll = AddMenuItem(AdvPopupMenuImg, "pImgDelAll", QStringLiteral("Delete All..."));

    // The two text editors' popups: each working item has a greyed twin.
    const auto textPopup = [this](const char *menuName, const char *prefix) {
        // Builds one popup for each text box from the same item list; the prefix keeps the object
        // names apart. With the prefix pLyrics the item Cut becomes pLyricsCut and its twin
        // pLyricsCutDiz.
        QMenu *menu = MakePopupMenu(this, menuName);
        const auto name = [prefix](const char *item) { return QByteArray(prefix) + item; };
        QAction *twin = nullptr;
        const struct {
            const char *item;
            const char *text;
        } items[] = {{"Undo", "Undo"}, {"Cut", "Cut"}, {"Copy", "Copy"}, {"Paste", "Paste"}, {"Delete", "Delete"}};
        for (const auto &i : items) {
            // The separator goes in just before Cut, which leaves Undo in a group of its own.
            if (QLatin1String(i.item) == QLatin1String("Cut"))
                menu->addSeparator();
            // The same twin variable is overwritten for each item: no member keeps these twins,
            // and their object names are what tells them apart. The name buffers are temporaries
            // that live until the end of this statement.
            addTwin(menu, name(i.item).constData(), (name(i.item) + "Diz").constData(), QString::fromLatin1(i.text),
                    twin);
        }
        menu->addSeparator();
        AddMenuItem(menu, name("SelAll").constData(), QStringLiteral("Select All"));
        menu->addSeparator();
        AddMenuItem(menu, name("LoadFile").constData(), QStringLiteral("Load From File"));
        AddMenuItem(menu, name("SaveFile").constData(), QStringLiteral("Save To File"));
        return menu;
    };
    AdvPMLyrics = textPopup("AdvPMLyrics", "pLyrics");
    AdvPMComment = textPopup("AdvPMComment", "pComment");
}

// The ID3v1 panel sits beside the inner splitter with a width between 190 and 250, while the
// second tag's panel and the lyrics and picture panel share the splitter. The field lists filled
// at the end tie the widgets to grid columns.
void TfrmTagEdit::buildPanels()
{
    Panel = named(new QFrame(SplitterPanelSG), "Panel");
    SplitterPanelSG->addWidget(Panel);
    auto *row = new QHBoxLayout(Panel);
    row->setContentsMargins(0, 0, 0, 0);

    // ID3v1 panel.
    PanelID3v1 = named(new QFrame(Panel), "PanelID3v1");
    PanelID3v1->setFrameShape(QFrame::StyledPanel);
    PanelID3v1->setMinimumWidth(190);
    PanelID3v1->setMaximumWidth(250);
    row->addWidget(PanelID3v1);
    auto *v1 = new QFormLayout(PanelID3v1);
    v1->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    cbID3v1 = named(new QCheckBox(QStringLiteral("ID3v1 Tags"), PanelID3v1), "cbID3v1");
    v1->addRow(cbID3v1);
    // The limits follow the fixed fields of an ID3v1 tag: 30 characters for the texts and 4 for
    // the year. Three digits are enough for a track number, which is at most 255.
    edArtist1 = makeEdit(PanelID3v1, "edArtist1", 30);
    edName1 = makeEdit(PanelID3v1, "edName1", 30);
    edAlbum1 = makeEdit(PanelID3v1, "edAlbum1", 30);
    edYear1 = makeEdit(PanelID3v1, "edYear1", 4, true);
    edTrack1 = makeEdit(PanelID3v1, "edTrack1", 3, true);
    // Left non-editable, because an ID3v1 tag stores its genre as a number and only a listed genre
    // has one. The second tag's genre box is editable, as that genre is free text.
    cbGenre1 = named(new QComboBox(PanelID3v1), "cbGenre1");
    edComment = makeEdit(PanelID3v1, "edComment", 30);
    // Field labels carry names: the language gives them their texts, and the second panel's twins copy them.
    const auto fieldLabel = [](QWidget *panel, const char *name, const char *text) {
        return named(new QLabel(QString::fromLatin1(text), panel), name);
    };
    v1->addRow(fieldLabel(PanelID3v1, "lblArtist1", "Artist"), edArtist1);
    v1->addRow(fieldLabel(PanelID3v1, "lblName1", "Title"), edName1);
    v1->addRow(fieldLabel(PanelID3v1, "lblAlbum1", "Album"), edAlbum1);
    auto *yearTrack = new QHBoxLayout;
    yearTrack->addWidget(edYear1);
    yearTrack->addWidget(fieldLabel(PanelID3v1, "lblTrack1", "Track #"));
    yearTrack->addWidget(edTrack1);
    v1->addRow(fieldLabel(PanelID3v1, "lblYear1", "Year"), yearTrack);
    v1->addRow(fieldLabel(PanelID3v1, "lblGenre1", "Genre"), cbGenre1);
    v1->addRow(fieldLabel(PanelID3v1, "lblComment1", "Comment"), edComment);
    btnCopyFromID2 = named(new QPushButton(QStringLiteral("Copy from ID3v2"), PanelID3v1), "btnCopyFromID2");
    btnCopyToID2 = named(new QPushButton(QStringLiteral("Copy to ID3v2"), PanelID3v1), "btnCopyToID2");
    v1->addRow(btnCopyFromID2);
    v1->addRow(btnCopyToID2);
    auto *buttons = new QHBoxLayout;
    btnRefresh = named(new QPushButton(QStringLiteral("Save Tags"), PanelID3v1), "btnRefresh");
    btnClose = named(new QPushButton(QStringLiteral("Close"), PanelID3v1), "btnClose");
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnClose);
    v1->addRow(buttons);

    // Second kind's panel and the lyrics and picture panel, with the splitter between them.
    SplitterID3v2TxtPic = named(new QSplitter(Qt::Horizontal, Panel), "SplitterID3v2TxtPic");
    SplitterID3v2TxtPic->setChildrenCollapsible(false);
    row->addWidget(SplitterID3v2TxtPic, 1);
    PanelID3v2 = named(new QFrame(SplitterID3v2TxtPic), "PanelID3v2");
    PanelID3v2->setFrameShape(QFrame::StyledPanel);
    SplitterID3v2TxtPic->addWidget(PanelID3v2);
    auto *v2 = new QGridLayout(PanelID3v2);
    cbID3v2 = named(new QCheckBox(QStringLiteral("ID3v2 Tags"), PanelID3v2), "cbID3v2");
    v2->addWidget(cbID3v2, 0, 0, 1, 4);
    edArtist2 = makeEdit(PanelID3v2, "edArtist2");
    edName2 = makeEdit(PanelID3v2, "edName2");
    edAlbum2 = makeEdit(PanelID3v2, "edAlbum2");
    edYear2 = makeEdit(PanelID3v2, "edYear2", 6, true);
    edTrack2 = makeEdit(PanelID3v2, "edTrack2");
    cbGenre2 = named(new QComboBox(PanelID3v2), "cbGenre2");
    cbGenre2->setEditable(true);
    // Without NoInsert, pressing Enter in the box would add the typed text to its list, and the
    // list is meant to hold only what GenreListsRefresh puts there.
    cbGenre2->setInsertPolicy(QComboBox::NoInsert);
    TakeWholeTexts(cbGenre2->lineEdit(), 20);
    memComment = named(new QPlainTextEdit(PanelID3v2), "memComment");
    memComment->setFixedHeight(44);
    edComposer = makeEdit(PanelID3v2, "edComposer");
    edOriginalArtist = makeEdit(PanelID3v2, "edOriginalArtist");
    edCopyright = makeEdit(PanelID3v2, "edCopyright");
    edURL = makeEdit(PanelID3v2, "edURL");
    edCodedBy = makeEdit(PanelID3v2, "edCodedBy");
    edBPM = makeEdit(PanelID3v2, "edBPM", 0, true);
    lblURL = named(new QLabel(QStringLiteral("URL"), PanelID3v2), "lblURL");
    QFont urlFont = lblURL->font();
    urlFont.setUnderline(true);
    lblURL->setFont(urlFont);
    lblURL->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter turns a mouse release on it into lblURLClick
    // and colours it as a link while the mouse is over it.
    lblURL->installEventFilter(this);
    const auto addPair = [&](int r, int c, const char *name, const char *caption, QWidget *field) {
        v2->addWidget(fieldLabel(PanelID3v2, name, caption), r, c);
        v2->addWidget(field, r, c + 1);
    };
    addPair(1, 0, "lblArtist2", "Artist", edArtist2);
    addPair(2, 0, "lblName2", "Title", edName2);
    addPair(3, 0, "lblAlbum2", "Album", edAlbum2);
    auto *yt2 = new QHBoxLayout;
    yt2->addWidget(edYear2);
    yt2->addWidget(fieldLabel(PanelID3v2, "lblTrack2", "Track #"));
    yt2->addWidget(edTrack2);
    v2->addWidget(fieldLabel(PanelID3v2, "lblYear2", "Year"), 4, 0);
    v2->addLayout(yt2, 4, 1);
    addPair(5, 0, "lblGenre2", "Genre", cbGenre2);
    addPair(6, 0, "lblComment2", "Comment", memComment);
    addPair(1, 2, "lblComposer", "Composer", edComposer);
    addPair(2, 2, "lblOriginalArtist", "Original Artist", edOriginalArtist);
    addPair(3, 2, "lblCopyright", "Copyright", edCopyright);
    v2->addWidget(lblURL, 4, 2);
    v2->addWidget(edURL, 4, 3);
    addPair(5, 2, "lblCodedBy", "Encoded by", edCodedBy);
    addPair(6, 2, "lblBPM", "BPM", edBPM);
    for (QLineEdit *e : {edArtist2, edName2, edAlbum2, edComposer, edOriginalArtist, edCopyright, edURL, edCodedBy})
        e->setMinimumWidth(48);
    edYear2->setMinimumWidth(44);
    edTrack2->setMinimumWidth(36);
    cbGenre2->setMinimumWidth(56);
    memComment->setMinimumWidth(56);
    // Row 7 holds nothing and takes all spare height, so the fields stay together at the top when
    // the panel grows. Columns 1 and 3 hold the fields and share the spare width.
    v2->setRowStretch(7, 1);
    v2->setColumnStretch(1, 1);
    v2->setColumnStretch(3, 1);

    PanelTextPic = named(new QFrame(SplitterID3v2TxtPic), "PanelTextPic");
    PanelTextPic->setFrameShape(QFrame::StyledPanel);
    SplitterID3v2TxtPic->addWidget(PanelTextPic);
    auto *tp = new QGridLayout(PanelTextPic);
    lblSongText = named(new QLabel(QStringLiteral("Lyrics"), PanelTextPic), "lblSongText");
    sbtnLoadText = named(new QPushButton(QStringLiteral("Load"), PanelTextPic), "sbtnLoadText");
    sbtnSaveText = named(new QPushButton(QStringLiteral("Save"), PanelTextPic), "sbtnSaveText");
    sbtnDelText = named(new QPushButton(QStringLiteral("Delete"), PanelTextPic), "sbtnDelText");
    memSongText = named(new QPlainTextEdit(PanelTextPic), "memSongText");
    memSongText2 = named(new QPlainTextEdit(PanelTextPic), "memSongText2");
    memSongText2->hide();
    lblSongImg = named(new QLabel(QStringLiteral("Image"), PanelTextPic), "lblSongImg");
    sbtnLoadImg = named(new QPushButton(QStringLiteral("Load"), PanelTextPic), "sbtnLoadImg");
    sbtnSaveImg = named(new QPushButton(QStringLiteral("Save"), PanelTextPic), "sbtnSaveImg");
    sbtnDelPic = named(new QPushButton(QStringLiteral("Delete"), PanelTextPic), "sbtnDelPic");
    ThList = named(new QListWidget(PanelTextPic), "ThList");
    ThList->setViewMode(QListView::IconMode);
    ThList->setItemDelegate(new CellTextDelegate(ThList));
    ThList->setFixedHeight(64);
    edPicComment = makeEdit(PanelTextPic, "edPicComment");
    lblPicNoChange = named(new QLabel(QStringLiteral("<No changes>"), PanelTextPic), "lblPicNoChange");
    lblPicNoChange->hide();
    for (QPushButton *b : {sbtnLoadText, sbtnSaveText, sbtnDelText, sbtnLoadImg, sbtnSaveImg, sbtnDelPic})
        b->setMaximumWidth(64);
    tp->addWidget(lblSongText, 0, 0);
    tp->addWidget(sbtnLoadText, 0, 1);
    tp->addWidget(sbtnSaveText, 0, 2);
    tp->addWidget(sbtnDelText, 0, 3);
    tp->addWidget(memSongText, 1, 0, 1, 4);
    // The picture's information line takes the panel's whole width (beside the three buttons it
    // would wrap into a narrow column), the buttons stand below it.
    tp->addWidget(lblSongImg, 2, 0, 1, 4);
    tp->addWidget(sbtnLoadImg, 3, 1);
    tp->addWidget(sbtnSaveImg, 3, 2);
    tp->addWidget(sbtnDelPic, 3, 3);
    tp->addWidget(ThList, 4, 0, 1, 4);
    tp->addWidget(edPicComment, 5, 0, 1, 4);
    tp->setRowStretch(1, 1);
    tp->setColumnStretch(0, 1);
    // A wider window gives its extra width to the lyrics and picture panel, while the second tag's
    // panel keeps the width set here or by dragging.
    SplitterID3v2TxtPic->setStretchFactor(0, 0);
    SplitterID3v2TxtPic->setStretchFactor(1, 1);
    // The second kind's panel is designed 321 wide; at a wider font its fields keep their room.
    m_id3v2Width = std::max(int(m_id3v2Width * DesignFontScale(font()).x), PanelID3v2->sizeHint().width());
    SplitterID3v2TxtPic->setSizes({m_id3v2Width, 260});

    // The order is that of the ID3v1 columns with the genre left out, since its combo box is
    // handled separately. connectFields, applyPanelState and GridEditChange all rely on it:
    // edComment has index 5 here but belongs to column 6, one more because of the missing genre.
    m_v1Edits = {edArtist1, edName1, edAlbum1, edYear1, edTrack1, edComment};
    // The index of a field is its column in the main grid. connectFields writes to that column,
    // fillSecondPanelFromRow reads from it and GridEditChange looks the field up by it, so
    // reordering this list would put values into the wrong tag fields. edBPM is absent because it
    // has no column.
    m_v2Fields = {edArtist2,  edName2,    edAlbum2,         edYear2,     edTrack2, cbGenre2,
                  memComment, edComposer, edOriginalArtist, edCopyright, edURL,    edCodedBy};
}

// Both grids are made by the same lambda, so selection, editing and reset handling stay alike. The
// flag v1 captured in the handlers tells which grid a signal came from.
void TfrmTagEdit::buildGrids()
{
    PanelSG = named(new QFrame(SplitterPanelSG), "PanelSG");
    SplitterPanelSG->addWidget(PanelSG);
    auto *box = new QVBoxLayout(PanelSG);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    AdvTabSet = named(new QTabBar(PanelSG), "AdvTabSet");
    AdvTabSet->addTab(QStringLiteral("ID3v1 Tags"));
    AdvTabSet->addTab(QStringLiteral("ID3v2 Tags"));
    AdvTabSet->setExpanding(false);
    box->addWidget(AdvTabSet);
    GridStack = named(new QStackedWidget(PanelSG), "GridStack");
    box->addWidget(GridStack, 1);

    const auto makeGrid = [this](const char *name, int cols, const char *const *headers, const int *widths, bool v1) {
        auto *view = named(new StringGridView(GridStack), name);
        view->gridModel()->setRowsAddedInPieces(PumpGapMs); // a long list's rows shown a piece at a time
        GridStack->addWidget(view);
        StringGrid *g = view->grid();
        g->setColCount(cols);
        // Row 0 holds the headings and the files start at row 1, which is why loops over rows in
        // this class start at 1.
        g->setRowCount(2);
        for (int c = 0; c < cols; ++c) {
            g->setCell(c, 0, QString::fromLatin1(headers[c]));
            g->setColWidth(c, widths[c]);
        }
        view->gridModel()->setEditable(true);
        auto *delegate = new EditorCellDelegate(this, view, v1);
        view->setItemDelegate(delegate);
        // An edit given up with Escape leaves the cell as it was: the panels show it again.
        connect(delegate, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                    // RevertModelCache is the hint of an edit given up with Escape; an edit that
                    // is accepted goes through EditingDone instead. If nothing was typed,
                    // GridCellEditing is still false and the panels already show the cell's value.
                    if (hint != QAbstractItemDelegate::RevertModelCache || !GridCellEditing)
                        return;
                    GridCellEditing = false;
                    EditorsRefreshing = true;
                    RefreshEditors();
                    EditorsRefreshing = false;
                });
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        // One contiguous block lets the selection be described by a single rectangle, which
        // selectionArea and every command that works from a top to a bottom row depend on.
        view->setSelectionMode(QAbstractItemView::ContiguousSelection);
        // Sorting one grid alone would break the pairing of the two: row r has to be the same file
        // in both.
        view->setSortingEnabled(false);
        view->horizontalHeader()->setSortIndicatorShown(false);
        // The filter watches for the focus coming into the view, which ends the mirroring of a
        // cell being typed in.
        view->installEventFilter(this);
        // With this policy Qt builds the context menu from the view's own actions, the Edit menu
        // items added in the next line. They work on the active grid, which is the one that can be
        // clicked.
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        view->addActions({mEditSg, mSelAll, mClearSg, mDelRow});
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, v1] { SelectionChanged(v1); });
        // A batch of grid changes resets the view's model; the selection outlives it.
        connect(view->gridModel(), &QAbstractItemModel::modelAboutToBeReset, this, [view] {
            if (!view->grid())
                return;
            // The selection is parked in properties of the view, so each grid keeps its own
            // between the two signals without extra members.
            view->setProperty("keptSelection", view->selectionRect());
            view->setProperty("keptCurrent", view->currentGridRow());
        });
        connect(view->gridModel(), &QAbstractItemModel::modelReset, this, [this, view] {
            if (!view->grid())
                return;
            const QRect kept = view->property("keptSelection").toRect();
            const int current = view->property("keptCurrent").toInt();
            const int last = view->grid()->rowCount() - 1;
            // Nothing was selected before the reset, or the first selected row no longer exists,
            // so there is nothing sensible to restore.
            if (kept.isNull() || kept.top() > last)
                return;
            // A reset can happen inside a refresh that has already set the flag, so the earlier
            // value is put back at the end instead of false.
            const bool was = EditorsRefreshing;
            EditorsRefreshing = true; // the rows are the same: no refresh of the panels
            // The current cell goes first, because making a cell current also changes the
            // selection; the block is then selected over it.
            if (current >= 1 && current <= last)
                view->setCurrentGridCell(qMax(kept.left(), 0), current);
            // The bottom is cut to the last row. With rows 3 to 8 selected before and 5 as the
            // last row now, rows 3 to 5 are selected again.
            view->selectRect(QRect(kept.topLeft(), QPoint(kept.right(), qMin(kept.bottom(), last))));
            EditorsRefreshing = was;
        });
        // Moving the current cell emits no selectionChanged when nothing is selected before or
        // after, yet selectionArea falls back to the current row then. The panels are therefore
        // refreshed from here in that case.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, v1] {
            if (!activeView()->selectionModel()->hasSelection())
                SelectionChanged(v1);
        });
        return view;
    };
    sgid3v1 = makeGrid("sgid3v1", V1Col::Count, V1Col::Headers, kV1Widths, true);
    sg = makeGrid("sg", EditCol::Count, EditCol::Headers, kMainWidths, false);
}

// Ties each panel field to its grid column. The order of the field lists from buildPanels decides
// the columns, so they must be filled before this runs.
void TfrmTagEdit::connectFields()
{
    // Runs parallel to m_v1Edits: entry i is the column of edit i. Both lists have to change
    // together, as no check compares their lengths.
    const int v1Cols[] = {V1Col::Artist, V1Col::Title, V1Col::Album, V1Col::Year, V1Col::Track, V1Col::Comment};
    for (int i = 0; i < m_v1Edits.size(); ++i) {
        QLineEdit *e = m_v1Edits.at(i);
        const int col = v1Cols[i];
        connect(e, &QLineEdit::textChanged, this,
                [this, e, col](const QString &t) { writeField(e, col, FieldTarget::V1Edit, t); });
    }
    // The ID3v1 genre box cannot be typed in, so a change of its index is the one event that
    // alters its value.
    connect(cbGenre1, &QComboBox::currentIndexChanged, this,
            [this] { writeField(cbGenre1, V1Col::Genre, FieldTarget::V1Genre, cbGenre1->currentText()); });
    // Only the line edits pass the cast. The genre box and the comment box are in the list too,
    // but have other change signals and the target V2Always, so they are connected separately
    // below.
    for (int col = 0; col < m_v2Fields.size(); ++col) {
        QWidget *f = m_v2Fields.at(col);
        if (auto *e = qobject_cast<QLineEdit *>(f))
            connect(e, &QLineEdit::textChanged, this,
                    [this, e, col](const QString &t) { writeField(e, col, FieldTarget::V2Edit, t); });
    }
    // A change of the BPM field (written nowhere) goes the way of the encoded-by field.
    connect(edBPM, &QLineEdit::textChanged, this,
            [this] { writeField(edCodedBy, EditCol::EncodedBy, FieldTarget::V2Edit, edCodedBy->text()); });
    connect(cbGenre2, &QComboBox::editTextChanged, this,
            [this](const QString &t) { writeField(cbGenre2, EditCol::Genre, FieldTarget::V2Always, t); });
    // The signal of this box carries no text, so the whole content is read here. When the box
    // shows only the start of a long comment, nothing is written, as that would replace the full
    // comment in the cell by its cut version.
    connect(memComment, &QPlainTextEdit::textChanged, this, [this] {
        if (!ShowsCutText(memComment))
            writeField(memComment, EditCol::Comment, FieldTarget::V2Always, memComment->toPlainText());
    });
    for (QWidget *w : QList<QWidget *> {edArtist1, edName1,    edAlbum1,    edYear1,          edTrack1,    cbGenre1,
                                        edComment, edArtist2,  edName2,     edAlbum2,         edYear2,     edTrack2,
                                        cbGenre2,  memComment, edComposer,  edOriginalArtist, edCopyright, edURL,
                                        edCodedBy, edBPM,      memSongText, edPicComment})
        w->installEventFilter(this);

    // clicked is emitted for the user's own clicks and not for setChecked. applyPanelState can
    // therefore show the state of a newly selected row without switching that row's kind.
    connect(cbID3v1, &QCheckBox::clicked, this, [this] { cbID3v1Click(); });
    connect(cbID3v2, &QCheckBox::clicked, this, [this] { cbID3v2Click(); });
    connect(AdvTabSet, &QTabBar::currentChanged, this, [this](int i) { AdvTabSetChange(i); });
    // The item only moves the tab bar; currentChanged then runs AdvTabSetChange, which checks the
    // matching item. Checking an item from code emits no triggered, so this does not loop.
    connect(mID3v1TagsTab, &QAction::triggered, this, [this] { AdvTabSet->setCurrentIndex(0); });
    connect(mID3v2TagsTab, &QAction::triggered, this, [this] { AdvTabSet->setCurrentIndex(1); });
    connect(mColorHighlight, &QAction::triggered, this, [this] { mColorHighlightClick(); });
    connect(mAddFiles, &QAction::triggered, this, [this] { mAddFilesClick(); });
    connect(mAddFolder, &QAction::triggered, this, [this] { mAddFolderClick(); });
    connect(mDelRow, &QAction::triggered, this, [this] { mDelRowClick(); });
    connect(mSelAll, &QAction::triggered, this, [this] { mSelAllClick(); });
    connect(mEditSg, &QAction::triggered, this, [this] { mEditSgClick(); });
    connect(mClear, &QAction::triggered, this, [this] { mClearClick(); });
    connect(mClose, &QAction::triggered, this, &QDialog::close);
    connect(mTagsRefresh, &QAction::triggered, this, [this] { mTagsRefreshClick(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { mTagsRefreshClick(); });
    connect(mRefreshInCatalog, &QAction::triggered, this, [this] { mRefreshInCatalogClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // These three use toggled, which also fires when the check state is set from code, so a
    // panel's visibility follows its item however it was changed.
    connect(mID3v1Edit, &QAction::toggled, this, [this] { mID3v1EditClick(); });
    connect(mID3v2Edit, &QAction::toggled, this, [this] { mID3v2EditClick(); });
    connect(mTextPicEdit, &QAction::toggled, this, [this] { mTextPicEditClick(); });
    connect(AdvGridUndoRedoV1, &QUndoStack::indexChanged, this, [this] { UpdateUndoRedoMenu(); });
    connect(AdvGridUndoRedo, &QUndoStack::indexChanged, this, [this] { UpdateUndoRedoMenu(); });
}

StringGrid &TfrmTagEdit::v1Grid()
{
    return *sgid3v1->grid();
}

StringGrid &TfrmTagEdit::mainGrid()
{
    return *sg->grid();
}

// Tab 0 is the ID3v1 grid and tab 1 the main grid. Commands that work on the selection, saving
// among them, take the selection of this view and ignore the one in the hidden grid.
StringGridView *TfrmTagEdit::activeView() const
{
    return AdvTabSet->currentIndex() == 0 ? sgid3v1 : sg;
}

StringGrid &TfrmTagEdit::activeGrid() const
{
    return *activeView()->grid();
}

// Gives the rows a command is to work on, with a top of at least 1 so that the heading row is
// never included. Without a usable selection it is the single cell at the current row, or at row 1
// when there is none.
QRect TfrmTagEdit::selectionArea() const
{
    StringGridView *view = activeView();
    QRect area = view->selectionRect();
    const int last = view->grid()->rowCount() - 1;
    if (area.isNull() || area.top() < 1) {
        int r = view->currentGridRow();
        if (r < 1)
            r = 1;
        int c = view->gridModel()->gridColumn(view->currentIndex().column());
        area = QRect(QPoint(qMax(c, 0), r), QPoint(qMax(c, 0), r));
    }
    // A selection reaching past the end is cut to the last row. The bottom is kept from going
    // above the top: with a top of 3 and a last row of 1 it becomes 3, a row that does not exist.
    // Loops over the area therefore also test against rowCount.
    if (area.bottom() > last)
        area.setBottom(qMax(last, area.top()));
    return area;
}

// The placeholder for rows with differing values lives in a hidden label. Showing it, comparing
// with it and writing back must all use this one text, or the placeholder could end up in a cell
// as a value.
QString TfrmTagEdit::noChangesText() const
{
    return lblPicNoChange->text();
}

// True only for ID3v1 grid columns that hold a tag value; the kind, file name and path columns are
// excluded. Any column of the main grid gives false, as does an index outside the ID3v1 grid.
bool TfrmTagEdit::IsV1TagColumn(int col, bool isV1Grid) const
{
    return isV1Grid && col >= 0 && col < V1Col::Count && col != V1Col::TagsVersion && col != V1Col::FileName
           && col != V1Col::FilePath;
}

// ---- Panels ---------------------------------------------------------------------------------

void TfrmTagEdit::RefreshEditors()
{
    // The earlier value is kept so that a refresh called inside another one does not lift the
    // outer guard. While the flag is set, writeField ignores the change signals that filling the
    // fields sets off; without it, showing the placeholder for several rows would count as an edit
    // of all of them.
    const bool was = m_refreshing;
    m_refreshing = true;
    memSongText->setProperty("Tag", 1);
    const QRect area = selectionArea();
    const EditorPanelState s = ComputeEditorPanels(v1Grid(), mainGrid(), area.top(), area.bottom(), noChangesText(),
                                                   m_lyricsCommandsShown);
    applyPanelState(s);
    m_refreshing = was;
    // The message comes after the guard is restored, because the modal box runs its own event loop
    // and the user's later changes must be able to reach the cells.
    if (!s.knownKind)
        Dialogs::messageBox(Lang(QStringLiteral("Strings"), 39, QStringLiteral("Unknown Tag Version")),
                            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, this, QString::fromLatin1(AppTitle));
}

// Applies a computed state to the widgets. A value that is not set means "leave this widget as it
// is", so each part is tested before it is used. Must be called with m_refreshing set, as
// RefreshEditors does.
void TfrmTagEdit::applyPanelState(const EditorPanelState &s)
{
    if (s.v1Fields)
        for (int i = 0; i < m_v1Edits.size() && i < s.v1Fields->size(); ++i)
            setTextOf(m_v1Edits.at(i), s.v1Fields->at(i));
    // An empty genre selects the first item. A genre outside the list gives index -1, which leaves
    // the box with nothing selected. MatchFixedString ignores case, so "rock" finds "Rock".
    if (s.v1Genre)
        cbGenre1->setCurrentIndex(s.v1Genre->isEmpty() ? 0 : cbGenre1->findText(*s.v1Genre, Qt::MatchFixedString));
    if (s.v2Fields)
        for (int i = 0; i < m_v2Fields.size() && i < s.v2Fields->size(); ++i)
            setTextOf(m_v2Fields.at(i), s.v2Fields->at(i));
    if (s.lyrics)
        setTextOf(memSongText, *s.lyrics);
    // The old thumbnails go both when new ones are to be loaded and when the row has none; only
    // Keep leaves them.
    if (s.pictures != EditorPanelState::Pictures::Keep)
        ThList->clear();
    if (s.pictures == EditorPanelState::Pictures::Load && loadPictures) {
        // Pictures are loaded for the first selected row. The path and the name are joined without
        // a separator, so the path cell has to end with one.
        const int r = selectionArea().top();
        loadPictures(mainGrid().cell(EditCol::FilePath, r) + mainGrid().cell(EditCol::FileName, r));
    } else if (s.pictures == EditorPanelState::Pictures::Clear) {
        // No picture left: the information line and the comment field describe none, not the
        // pictures of the row shown before.
        ShowSelectedPicture();
    }
    if (s.pictureComment)
        setTextOf(edPicComment, *s.pictureComment);
    if (s.v1Enabled)
        EnableID3v1Editors(*s.v1Enabled);
    if (s.v2Enabled)
        EnableID3v2Editors(*s.v2Enabled);
    if (s.picturesEnabled)
        EnableLyricsPictureEditors(*s.picturesEnabled);
    // Has to follow the picture step above, as EnableLyricsPictureEditors also sets the lyrics
    // box. In this order a separate lyrics value overrides the common one.
    if (s.lyricsEnabled)
        memSongText->setEnabled(*s.lyricsEnabled);
    if (s.resetLyricsLabel)
        lblSongText->setText(Lang(QStringLiteral("TagsEditor"), 90, QStringLiteral("Lyrics")));
    if (s.caption)
        UpdateTagKindCaptions(s.v1BoxEnabled.value_or(cbID3v1->isEnabled()),
                              s.secondBoxEnabled.value_or(cbID3v2->isEnabled()), *s.caption);
    if (s.v1Checked)
        cbID3v1->setChecked(*s.v1Checked);
    if (s.secondChecked)
        cbID3v2->setChecked(*s.secondChecked);
    // An unset part keeps its present state. QAction::isVisible is the item's own setting and does
    // not depend on whether its menu is open.
    if (s.lyricsCommands || s.pictureCommands)
        setCommandsShown(s.lyricsCommands.value_or(m_lyricsCommandsShown),
                         s.pictureCommands.value_or(mOpenPic->isVisible()));
}

void TfrmTagEdit::setCommandsShown(bool lyrics, bool pictures)
{
    // Remembered because RefreshEditors passes it to the next computation of the panel state, and
    // an unset lyrics value falls back to it.
    m_lyricsCommandsShown = lyrics;
    const auto twin = [](QAction *work, QAction *diz, bool on) {
        work->setVisible(on);
        diz->setVisible(!on);
    };
    twin(mOpenText, mOpenTextDiz, lyrics);
    twin(mSaveText, mSaveTextDiz, lyrics);
    for (QPushButton *b : {sbtnLoadText, sbtnSaveText, sbtnDelText})
        b->setVisible(lyrics);
    twin(mOpenPic, mOpenPicDiz, pictures);
    twin(mSavePic, mSavePicDiz, pictures);
    twin(mPicDel, mPicDelDiz, pictures);
    twin(pImgAdd, pImgAddDiz, pictures);
    for (QPushButton *b : {sbtnLoadImg, sbtnSaveImg, sbtnDelPic})
        b->setVisible(pictures);
}

// Mode 1 clears the ID3v1 fields, mode 2 the second tag's fields with the lyrics, and mode 0 both.
// The text fields are cleared with their signals active, so unless the caller sets m_refreshing
// the selected cells are emptied as well. mClearClick wants that; FormShow sets the flag to
// prevent it.
void TfrmTagEdit::ClearEditors(int mode, bool withPictures)
{
    // The genre boxes change no cell when set from here.
    const bool was = m_refreshing;
    if (mode == 0 || mode == 1) {
        for (QLineEdit *e : m_v1Edits)
            e->clear();
        m_refreshing = true;
        cbGenre1->setCurrentIndex(0);
        m_refreshing = was;
    }
    if (mode == 0 || mode == 2) {
        for (QWidget *f : m_v2Fields) {
            if (f == cbGenre2) {
                m_refreshing = true;
                cbGenre2->setEditText(QString());
                m_refreshing = was;
            } else {
                setTextOf(f, QString());
            }
        }
        edBPM->clear();
        ShowInTextBox(memSongText, QString());
    }
    if (withPictures) {
        edPicComment->clear();
        ThList->clear();
    }
}

void TfrmTagEdit::EnableID3v1Editors(bool on)
{
    for (QWidget *w : QList<QWidget *> {edTrack1, edName1, edArtist1, edAlbum1, edYear1, cbGenre1, edComment})
        w->setEnabled(on);
}

void TfrmTagEdit::EnableID3v2Editors(bool on)
{
    // A disabled field is also closed for writing: writeField returns early for it, so a text
    // shown in it does not reach a cell.
    for (QWidget *w : m_v2Fields)
        w->setEnabled(on);
    edBPM->setEnabled(on);
}

void TfrmTagEdit::EnableLyricsPictureEditors(bool on)
{
    memSongText->setEnabled(on);
    ThList->setEnabled(on);
    edPicComment->setEnabled(on);
}

// The single way from a panel field into the grid cells. It writes to every selected row and marks
// those rows unsaved only when WritePanelField reports a change.
void TfrmTagEdit::writeField(QWidget *field, int col, FieldTarget target, const QString &text)
{
    // Four cases must not write: the panels are being filled, the text only mirrors a cell that is
    // being typed in, the field is disabled for the selected rows, or it shows a cut text whose
    // rest would be lost.
    if (m_refreshing || GridCellEditing || !field->isEnabled() || showsCutText(field))
        return;
    const bool v1 = target == FieldTarget::V1Edit || target == FieldTarget::V1Genre;
    const QRect area = selectionArea();
    // The main grid is passed along for ID3v1 fields too, since the rows' kinds are looked up
    // there.
    if (WritePanelField(v1 ? v1Grid() : mainGrid(), mainGrid(), area.top(), area.bottom(), col, text, target,
                        noChangesText())
        > 0)
        markModified(v1, area.top(), area.bottom());
}

void TfrmTagEdit::UpdateTagKindCaptions(bool id3v1BoxEnabled, bool secondBoxEnabled, const QString &caption)
{
    // The copy commands need an ID3v1 tag to work with, so they are switched together with its box
    // and only when its state changes.
    if (cbID3v1->isEnabled() != id3v1BoxEnabled) {
        cbID3v1->setEnabled(id3v1BoxEnabled);
        mCopyToID2->setEnabled(id3v1BoxEnabled);
        mCopyFromID2->setEnabled(id3v1BoxEnabled);
        btnCopyToID2->setEnabled(id3v1BoxEnabled);
        btnCopyFromID2->setEnabled(id3v1BoxEnabled);
    }
    if (cbID3v2->isEnabled() != secondBoxEnabled)
        cbID3v2->setEnabled(secondBoxEnabled);
    if (cbID3v2->text() != caption) {
        cbID3v2->setText(caption);
        // The caption goes to the tab only while the tab is active. AdvTabSetChange fetches it
        // from the box when the user comes back to it.
        if (AdvTabSet->currentIndex() == 1)
            AdvTabSet->setTabText(1, caption);
        // The first word of the caption is kept with its blank. "ID3v2 Tags" has the blank at 5,
        // so left(6) gives "ID3v2 " and the item reads "ID3v2 Tags Tab". Without a blank the index
        // is -1, left(0) is empty and only the translated part remains.
        const int blank = int(caption.indexOf(QLatin1Char(' ')));
        mID3v2TagsTab->setText(caption.left(blank + 1)
                               + Lang(QStringLiteral("TagsEditor"), 45, QStringLiteral("Tags Tab")));
    }
}

// ---- Kinds ----------------------------------------------------------------------------------

void TfrmTagEdit::cbID3v1Click()
{
    // A refresh also sets the box. Only a change made by the user may switch the kinds of the
    // selected rows.
    if (EditorsRefreshing || m_refreshing)
        return;
    const bool on = cbID3v1->isChecked();
    const QRect area = selectionArea();
    StringGrid &main = mainGrid();
    for (int r = area.top(); r <= area.bottom() && r < main.rowCount(); ++r) {
        // The new kind depends on the present one and on the file's extension, so each row is
        // worked out on its own. It is written to both grids, which have to show the same kind for
        // the same row.
        const QString kind = EditorKinds::SwitchV1(main.cell(EditCol::TagsVersion, r),
                                                   EditorKinds::ExtensionOf(main.cell(EditCol::FileName, r)), on);
        main.setCell(EditCol::TagsVersion, r, kind);
        v1Grid().setCell(V1Col::TagsVersion, r, kind);
    }
    markModified(false, area.top(), area.bottom());
    // With several rows switched on, their values may differ, so the boxes show the placeholder.
    // The guard keeps it out of the cells. It can go straight back to false because the method
    // returns at the top when it was already set.
    if (on && area.bottom() > area.top()) {
        m_refreshing = true;
        for (QLineEdit *e : m_v1Edits)
            ShowInLineBox(e, noChangesText());
        cbGenre1->setCurrentIndex(0);
        m_refreshing = false;
    }
    EnableID3v1Editors(on);
    ApplyRowColors(mColorHighlight->isChecked());
}

void TfrmTagEdit::fillSecondPanelFromRow(int row)
{
    // Shows the row's stored values in the second panel again after its tag is switched on. The
    // guard is lifted without regard to its earlier state, so this must be called only while it is
    // off; cbID3v2Click ensures that by returning early otherwise.
    m_refreshing = true;
    for (int c = 0; c < m_v2Fields.size(); ++c)
        setTextOf(m_v2Fields.at(c), mainGrid().cell(c, row));
    memSongText->setEnabled(true);
    setTextOf(memSongText, mainGrid().cell(EditCol::Lyrics, row));
    ThList->clear();
    if (!mainGrid().isCellEmpty(EditCol::Image, row) && loadPictures)
        loadPictures(mainGrid().cell(EditCol::FilePath, row) + mainGrid().cell(EditCol::FileName, row));
    m_refreshing = false;
}

void TfrmTagEdit::cbID3v2Click()
{
    if (EditorsRefreshing || m_refreshing)
        return;
    // The counterpart of cbID3v1Click for the second tag. Switching off changes the kind and
    // disables the fields but leaves the cell values alone, which is why switching on again can
    // bring a single row's values back.
    const bool on = cbID3v2->isChecked();
    const QRect area = selectionArea();
    StringGrid &main = mainGrid();
    for (int r = area.top(); r <= area.bottom() && r < main.rowCount(); ++r) {
        const QString kind = EditorKinds::SwitchSecond(main.cell(EditCol::TagsVersion, r),
                                                       EditorKinds::ExtensionOf(main.cell(EditCol::FileName, r)), on);
        main.setCell(EditCol::TagsVersion, r, kind);
        v1Grid().setCell(V1Col::TagsVersion, r, kind);
    }
    markModified(false, area.top(), area.bottom());
    if (!on) {
        EnableID3v2Editors(false);
        EnableLyricsPictureEditors(false);
    } else {
        // A single row can show its own values; for several the placeholder is set first.
        // RefreshEditors then settles captions, boxes and enabled states for the new kinds.
        if (area.top() == area.bottom()) {
            fillSecondPanelFromRow(area.top());
        } else {
            m_refreshing = true;
            for (QWidget *f : m_v2Fields)
                setTextOf(f, noChangesText());
            m_refreshing = false;
        }
        RefreshEditors();
    }
    ApplyRowColors(mColorHighlight->isChecked());
}

void TfrmTagEdit::ApplyRowColors(bool highlight)
{
    StringGrid &v1 = v1Grid();
    StringGrid &main = mainGrid();
    // The batch makes the views redraw once and not for every row. Ending it resets their models,
    // and the handlers from buildGrids put the selection back.
    v1.beginUpdate();
    main.beginUpdate();
    if (!highlight) {
        v1.clearRowColors();
        main.clearRowColors();
    } else {
        // Declared outside the loop on purpose: a row whose kind has no colour takes the one of
        // the row above. If rows 1 to 3 are a coloured kind, an unknown one and another coloured
        // kind, row 2 looks like row 1. Such rows at the very top get an invalid colour.
        QColor color;
        for (int r = 1; r < main.rowCount(); ++r) {
            const QColor c = kindColor(main.cell(EditCol::TagsVersion, r));
            if (c.isValid())
                color = c;
            main.setRowColor(r, color);
            v1.setRowColor(r, color);
        }
    }
    main.endUpdate();
    v1.endUpdate();
    // The rows' kinds decide which cells are drawn greyed as well.
    sg->viewport()->update();
    sgid3v1->viewport()->update();
}

void TfrmTagEdit::mColorHighlightClick()
{
    ApplyRowColors(mColorHighlight->isChecked());
}

// ---- Selection, tabs, status ------------------------------------------------------------------

void TfrmTagEdit::SelectionChanged(bool v1Grid)
{
    // Selecting from code while the panels are being refreshed must not start a second refresh.
    if (EditorsRefreshing)
        return;
    // The hidden grid's selection does not concern the panels, which show the rows of the active
    // one.
    if ((v1Grid ? sgid3v1 : sg) != activeView())
        return;
    EditorsRefreshing = true;
    RefreshEditors();
    if (mSynchGridPos->isChecked()) {
        // Copies the selection to the other grid. That grid emits its own signal, which ends at
        // the checks above because EditorsRefreshing is set and it is not the active view.
        StringGridView *other = v1Grid ? sg : sgid3v1;
        other->selectRect(activeView()->selectionRect());
    }
    UpdateStatusBar();
    EditorsRefreshing = false;
}

void TfrmTagEdit::AdvTabSetChange(int index)
{
    // Runs on each tab change and once from the constructor. The panels are refreshed because the
    // new tab has its own selection, and the undo items because it has its own history.
    GridStack->setCurrentWidget(index == 0 ? static_cast<QWidget *>(sgid3v1) : sg);
    (index == 0 ? mID3v1TagsTab : mID3v2TagsTab)->setChecked(true);
    if (isVisible())
        activeView()->setFocus();
    // Catches up on a caption that changed while the other tab was in front, when
    // UpdateTagKindCaptions left the tab's text alone.
    if (index == 1)
        AdvTabSet->setTabText(1, cbID3v2->text());
    EditorsRefreshing = true;
    RefreshEditors();
    UpdateUndoRedoMenu();
    EditorsRefreshing = false;
    UpdateStatusBar();
}

void TfrmTagEdit::UpdateStatusBar()
{
    const QRect area = selectionArea();
    const QStringList texts = EditorStatusTexts(
        activeGrid(), mainGrid(), area.left(), area.top(), area.bottom(),
        Lang(QStringLiteral("Strings"), 41, QStringLiteral("%d of %d Items selected")));
    for (int i = 0; i < 3; ++i)
        StatusPanels[i]->setText(texts.value(i));
}

void TfrmTagEdit::UpdateUndoRedoMenu()
{
    // Shows either the working item or its greyed twin, for the history of the active tab.
    QUndoStack *stack = AdvTabSet->currentIndex() == 0 ? AdvGridUndoRedoV1 : AdvGridUndoRedo;
    mUndo->setVisible(stack->canUndo());
    mUndoDiz->setVisible(!stack->canUndo());
    mRedo->setVisible(stack->canRedo());
    mRedoDiz->setVisible(!stack->canRedo());
}

void TfrmTagEdit::EditingDone(bool v1Grid, int col, int row)
{
    // Runs after a cell edit has been accepted. The row is marked first; the ID3v1 value is then
    // checked and corrected, and the panels are refreshed last so that they show the corrected
    // text and not the typed one.
    markModified(v1Grid, row, row);
    UpdateUndoRedoMenu();
    if (v1Grid) {
        StringGrid &g = this->v1Grid();
        QStringList genres;
        for (int i = 0; i < cbGenre1->count(); ++i)
            genres << cbGenre1->itemText(i);
        // ID3v1 cells are held to what the tag can store. The check returns the text to keep, and
        // the cell is set again only when that differs from what was typed. Keys 53 and 54 are the
        // numbers of the two messages in the language texts.
        const V1CellCheck check = CheckV1Cell(col, g.cell(col, row), genres);
        if (check.text != g.cell(col, row))
            g.setCell(col, row, check.text);
        if (check.messageKey == 53)
            showWrongGenre();
        else if (check.messageKey == 54)
            Dialogs::messageBox(Lang(QStringLiteral("Strings"), 54, QStringLiteral("You can only type a number here")),
                                Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, this,
                                QString::fromLatin1(AppTitle));
    }
    // Cleared before the refresh so that the panel fields can write to the cells again once this
    // returns.
    GridCellEditing = false;
    EditorsRefreshing = true;
    RefreshEditors();
    EditorsRefreshing = false;
}

void TfrmTagEdit::showWrongGenre()
{
    Dialogs::messageBox(Lang(QStringLiteral("Strings"), 53, QStringLiteral("Wrong Genre")), Dialogs::Icon::Error,
                        Dialogs::Ok, Dialogs::NoButton, this, QString::fromLatin1(AppTitle));
}

void TfrmTagEdit::tellRefused(const CellsRefused &refused)
{
    if (refused.genre)
        showWrongGenre();
}

void TfrmTagEdit::GridEditChange(bool v1Grid, int col, int row, const QString &text)
{
    // Copies the text typed in a cell into the matching panel field at each keystroke. The flag
    // keeps writeField from writing the mirrored text back. It is cleared by EditingDone, by the
    // Escape handler in buildGrids, or when a watched field or view gets the focus.
    GridCellEditing = true;
    if (row < 1 || row >= mainGrid().rowCount())
        return;
    // A negative result means the column has no panel field to follow it, such as the file name.
    // The row's kind takes part in the choice.
    const int field = MirroredPanelColumn(v1Grid, mainGrid().cell(EditCol::TagsVersion, row), col);
    if (field < 0)
        return;
    if (v1Grid) {
        // While the user is still typing, the text often matches no genre. The box shows its first
        // item until a whole genre is recognised, ignoring case.
        if (field == V1Col::Genre)
            cbGenre1->setCurrentIndex(qMax(0, cbGenre1->findText(text, Qt::MatchFixedString)));
        else
            setTextOf(m_v1Edits.at(field < V1Col::Genre ? field : field - 1), text);
        return;
    }
    if (field == EditCol::Lyrics) {
        memSongText->setProperty("Tag", 2);
        setTextOf(memSongText, text);
    } else {
        setTextOf(m_v2Fields.at(field), text);
    }
}

// ---- Commands -------------------------------------------------------------------------------

void TfrmTagEdit::RunLoadJob(int source)
{
    // The source numbers are those the callers use: 0 loads the catalog's selection, 1 the find
    // window's selection and 2 the list in ProcessParam.FileList.
    StartProgressJob(Lang(QStringLiteral("Strings"), 22, QStringLiteral("Scanning Tags...")), QString(),
                     ProgressJobCode::LoadTagEditor, qint16(source), false);
    // With a progress window the job runs inside its modal loop, so exec returns when that window
    // closes. Without one the job is run directly from here.
    if (frmProgress)
        frmProgress->exec();
    else
        JobRunner::instance().runTick();
}

void TfrmTagEdit::OpenFromCatalog()
{
    if (!frmTagEdit)
        return;
    // The find window's selection counts only while that window is the active one; otherwise the
    // command takes the catalog's selection.
    if (frmFind && frmFind->isVisible() && frmFind->isActiveWindow()) {
        RunLoadJob(1);
    } else {
        CatalogDocument *doc = TheCatalog();
        const bool empty = !doc || CatalogDocument::IsEmptyCatalog(doc->sg());
        // With no catalog or an empty one nothing is loaded, but the editor still opens, so files
        // can be added from its own menu.
        if (!empty)
            RunLoadJob(0);
    }
    frmTagEdit->exec();
}

void TfrmTagEdit::mAddFilesClick()
{
    static const char *const filters[][2] = {
        {"MP3 [*.mp3]", "*.mp3"},
        {"OGG Vorbis [*.ogg]", "*.ogg"},
        {"Windows Media [*.wma]", "*.wma"},
        {"Monkey Audio [*.ape]", "*.ape"},
        {"FLAC [*.fla,*.flac]", "*.fla *.flac"},
        {"Wave [*.wav]", "*.wav"},
        {"CD Audio [*.cda]", "*.cda"},
        {"TwinVQ [*.vqf]", "*.vqf"},
        {"Speex [*.spx]", "*.spx"},
        {"True Audio [*.tta]", "*.tta"},
        {"Advanced Audio Coding [*.aac; *.m4a; *.m4b; *.m4p]", "*.aac *.m4a *.m4b *.m4p"},
        {"Musepack (MPEG Plus) [*.mpc]", "*.mpc"},
        {"AC3 [*.ac3]", "*.ac3"},
        {"WavPack [*.wv]", "*.wv"},
    };
    // Each filter becomes "MP3 [*.mp3] (*.mp3)". Qt reads the patterns from the parentheses and
    // separates filters by ";;"; the square brackets are only part of the visible name. The
    // patterns are also collected for the entry that covers all known formats.
    QStringList parts;
    QStringList all;
    for (const auto &f : filters) {
        parts << QStringLiteral("%1 (%2)").arg(QLatin1String(f[0]), QLatin1String(f[1]));
        all << QString::fromLatin1(f[1]);
    }
    parts << QStringLiteral("All Known Formats (%1)").arg(all.join(QLatin1Char(' ')));
    parts << QStringLiteral("All Files [*.*] (*)");
    const QStringList files = Dialogs::getOpenFileNames(this, QStringLiteral("Open Files"), QString(),
                                                        parts.join(QStringLiteral(";;")));
    if (files.isEmpty())
        return;
    // The load job takes its files from this global list, so it is filled before the run and
    // emptied afterwards, or a later job could find old names in it.
    ProcessParam.FileList = files;
    RunLoadJob(2);
    ProcessParam.FileList.clear();
}

void TfrmTagEdit::mAddFolderClick()
{
    ShowAddItemsWindow(1, QStringLiteral("1"));
    mColorHighlightClick();
    RefreshEditors();
    UpdateStatusBar();
}

void TfrmTagEdit::mDelRowClick()
{
    const QRect area = selectionArea();
    // The same rows leave both grids in one call, which keeps their row numbers paired.
    RemoveEditorRows(v1Grid(), mainGrid(), area.top(), area.bottom());
    UpdateStatusBar();
    RefreshEditors();
}

void TfrmTagEdit::mSelAllClick()
{
    activeView()->selectAll();
    // Called directly as well, so the panels are up to date even if everything was selected
    // already and no change was signalled.
    SelectionChanged(activeView() == sgid3v1);
}

void TfrmTagEdit::mEditSgClick()
{
    StringGridView *view = activeView();
    view->setFocus();
    view->edit(view->currentIndex());
}

void TfrmTagEdit::mClearClick()
{
    // The fields' own change signals carry the empty texts into the selected cells and mark the
    // rows unsaved. The thumbnails stay, and only the comment of the picture is cleared.
    ClearEditors(0, false);
    edPicComment->clear();
}

void TfrmTagEdit::mID3v1EditClick()
{
    PanelID3v1->setVisible(mID3v1Edit->isChecked());
}

void TfrmTagEdit::mID3v2EditClick()
{
    PanelID3v2->setVisible(mID3v2Edit->isChecked());
}

void TfrmTagEdit::mTextPicEditClick()
{
    const bool on = mTextPicEdit->isChecked();
    if (on) {
        PanelTextPic->setVisible(true);
        // Gives the second panel its remembered width and the rest to the returning one, but at
        // least 100. In a splitter 700 wide with 321 remembered the rest is 379; at 400 it would
        // be 79 and becomes 100.
        SplitterID3v2TxtPic->setSizes({m_id3v2Width, qMax(SplitterID3v2TxtPic->width() - m_id3v2Width, 100)});
    } else {
        // The width has to be read before the neighbour is hidden, since afterwards the panel
        // fills the whole splitter. A width of 0 is not taken over, which keeps the last useful
        // value.
        if (PanelID3v2->width() > 0)
            m_id3v2Width = PanelID3v2->width();
        PanelTextPic->setVisible(false);
    }
}

void TfrmTagEdit::lblURLClick()
{
    // The placeholder is passed along because the field may show it instead of an address. An
    // invalid result opens nothing and gives no message.
    const QUrl url = EditorUrlToOpen(edURL->text(), noChangesText());
    if (url.isValid())
        OpenUrlOrReport(
            url,
            LangFormat(LanguageText("OpenPage", 11, "The web page %s could not be opened"), {url.toDisplayString()}),
            this);
}

void TfrmTagEdit::GenreListsRefresh()
{
    // Refilling a combo box replaces its current text, so both texts are saved first and put back
    // at the end, all under the guard so that no selected cell changes its genre.
    const QString g1 = cbGenre1->currentText();
    const QString g2 = cbGenre2->currentText();
    const bool was = m_refreshing;
    m_refreshing = true;
    cbGenre1->clear();
    cbGenre1->addItems(EditorV1GenreList());
    // The second tag's list is gathered from genres in use: those of the catalog's full copy, when
    // a catalog exists, and those already in the editor.
    QList<QPair<const StringGrid *, int>> sources;
    if (CatalogDocument *doc = TheCatalog())
        sources.append({&doc->sgtmp(), 5});
    sources.append({sg->grid(), EditCol::Genre});
    cbGenre2->clear();
    {
        // A long catalog is read letting the events through, but no input, the catalog busy meanwhile.
        const CatalogBusyScope busy;
        InputlessPump pump(PumpClock::First::AfterGap);
        cbGenre2->addItems(EditorSecondGenreList(sources, [&pump] { pump(); }));
    }
    // A genre missing from the new list falls back to the first item. The editable box below takes
    // its old text whether or not the list contains it.
    cbGenre1->setCurrentIndex(qMax(0, cbGenre1->findText(g1)));
    cbGenre2->setEditText(g2);
    m_refreshing = was;
}

void TfrmTagEdit::FormShow()
{
    // Prepares the window each time it is opened. Rows may already have been loaded, so the grids
    // are reset only when the first row has no path.
    GenreListsRefresh();
    if (mainGrid().isCellEmpty(EditCol::FilePath, 1)) {
        // The guard lets the fields be emptied without writing into the cells; the grids are reset
        // right after.
        m_refreshing = true;
        ClearEditors(0, true);
        m_refreshing = false;
        ResetToEmptyEditor(v1Grid(), mainGrid());
    }
    // Freshly loaded rows are not edits. Without this, closing could ask about tags the user did
    // not touch in this session.
    clearModified();
    edPicComment->setFixedWidth(memSongText->width() > 0 ? memSongText->width() : edPicComment->width());
    edPicComment->setMinimumWidth(0);
    edPicComment->setMaximumWidth(QWIDGETSIZE_MAX);
    if (AdvTabSet->currentIndex() == 1)
        sg->setFocus();
    mColorHighlightClick();
    EditorsRefreshing = true;
    RefreshEditors();
    EditorsRefreshing = false;
    UpdateStatusBar();
}

void TfrmTagEdit::selectLoadedRow(int row)
{
    StringGridView *view = activeView();
    view->setCurrentGridCell(0, row);
    view->selectRect(QRect(QPoint(0, row), QPoint(0, row)));
}

void TfrmTagEdit::fillEnded()
{
    // The colours depend on the kinds that were just loaded, so they are renewed first. The panels
    // follow under EditorsRefreshing, which keeps signals sent meanwhile from starting another
    // refresh.
    mColorHighlightClick();
    EditorsRefreshing = true;
    RefreshEditors();
    EditorsRefreshing = false;
    UpdateStatusBar();
}

// ---- Saving and closing -------------------------------------------------------------------------

void TfrmTagEdit::mTagsRefreshClick()
{
    // Trims the cells in the grids first, so the job writes what the user then sees. The rule
    // comes from the Trim spaces window, or is the default one while that window does not exist.
    if (mDelSpacesAuto->isChecked()) {
        // The rule of the Trim spaces window as it is set now.
        const TrimOptions trim = frmDelSpaces ? frmDelSpaces->trimOptions() : TrimOptions();
        // Exactly the rows the save writes: the active grid's selection.
        const QRect area = selectionArea();
        StringGrid &v1 = v1Grid();
        StringGrid &main = mainGrid();
        // One column loop serves both grids: for columns the ID3v1 grid does not have,
        // IsV1TagColumn is false and only the main grid is handled. Row 0 is left out as it holds
        // the headings.
        for (int r = qMax(area.top(), 1); r <= area.bottom() && r < main.rowCount(); ++r)
            for (int c = 0; c <= EditCol::ImageComment; ++c) {
                // Only the cells the save writes: the others show the file's values as they are.
                if (IsV1TagColumn(c, true)) {
                    // The trimmed text goes through the same acceptance as an edit of the cell. An
                    // empty result means the cell does not take it, and its text stays. Unchanged
                    // cells are not set again.
                    const std::optional<QString> t = EditorCellTextTaken(v1, true, c, r,
                                                                         TrimSpaces(v1.cell(c, r), trim));
                    if (t && *t != v1.cell(c, r))
                        v1.setCell(c, r, *t);
                }
                // The image cell is left out of trimming; its content is not a text the user
                // types.
                if (c != EditCol::Image) {
                    const std::optional<QString> t = EditorCellTextTaken(main, false, c, r,
                                                                         TrimSpaces(main.cell(c, r), trim));
                    if (t && *t != main.cell(c, r))
                        main.setCell(c, r, *t);
                }
            }
    }
    // Set to false in advance, so a job that ends before SaveRows reports a result counts as not
    // completed and FormCloseQuery keeps the window open.
    m_lastSaveCompleted = false;
    StartProgressJob(Lang(QStringLiteral("Strings"), 24, QStringLiteral("Saving Tags...")), QString(),
                     ProgressJobCode::SaveEditorTags, 0, false);
    if (frmProgress)
        frmProgress->exec();
    else
        JobRunner::instance().runTick();
}

// The unsaved marks are kept for each row and each grid, so rows that could not be saved stay
// marked while the others are cleared.
bool TfrmTagEdit::isModified(bool v1) const
{
    return AnyRowUnsaved(v1 ? *sgid3v1->grid() : *sg->grid(), v1);
}

void TfrmTagEdit::clearRowsModified(int top, int bottom)
{
    SetRowsUnsaved(v1Grid(), true, top, bottom, false);
    SetRowsUnsaved(mainGrid(), false, top, bottom, false);
}

void TfrmTagEdit::markModified(bool v1, int top, int bottom)
{
    SetRowsUnsaved(v1 ? v1Grid() : mainGrid(), v1, top, bottom, true);
}

void TfrmTagEdit::clearModified()
{
    clearRowsModified(1, mainGrid().rowCount() - 1);
}

bool TfrmTagEdit::hasUnsavedEdits() const
{
    // Edits of a tag whose saving is switched off do not count, since a save would not write them
    // and the question on closing could not be settled by Yes.
    return (mSaveID3v1->isChecked() && isModified(true)) || (mSaveID3v2->isChecked() && isModified(false));
}

// Reads the options from the menu, runs the job and deals with its outcome: marks, colours and
// messages. Returns true only when the job was not cancelled and no row failed.
bool TfrmTagEdit::SaveRows(JobRunner &runner, int top, int bottom)
{
    EditorSaveOptions options;
    options.saveV1 = mSaveID3v1->isChecked();
    options.saveV2 = mSaveID3v2->isChecked();
    options.refreshInCatalog = mRefreshInCatalog->isChecked();
    EditorSaveHooks hooks;
    // Without a progress window the runner has no user interface, and the file name is simply not
    // shown. The runner is captured by reference, which is fine as the hooks end with this method.
    hooks.showFile = [&runner](const QString &file) {
        if (runner.ui())
            runner.ui()->setProgressText(file);
    };
    hooks.unknownKind = [this] {
        Dialogs::messageBox(Lang(QStringLiteral("Strings"), 39, QStringLiteral("Unknown Tag Version")),
                            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, nullptr, windowTitle());
    };
    hooks.writeBack = [options](const StringGrid &v1, const StringGrid &main, int row) {
        CatalogDocument *doc = TheCatalog();
        // With no catalog open there is no row to write back to, which the job is told by false.
        if (!doc)
            return false;
        const bool written = WriteBackToCatalog(v1, main, row, options, doc->sg(), doc->sgtmp(), FilterActive);
        // The catalog becomes unsaved only when one of its rows was found and updated; saving
        // files outside it leaves its state alone.
        if (written)
            CatalogSaved = false;
        return written;
    };
    const EditorSaveResult result = RunSaveTagEditor(runner, TagLayerWriters(), v1Grid(), mainGrid(), top, bottom,
                                                     options, hooks);
    // The rows written keep no unsaved edit of a saved tag; the others keep theirs.
    for (int row : result.savedRows) {
        // Only the mark of a tag that was to be written is cleared. With ID3v1 saving switched
        // off, an edited ID3v1 row stays marked even though its file was saved.
        if (options.saveV1)
            SetRowsUnsaved(v1Grid(), true, row, row, false);
        if (options.saveV2)
            SetRowsUnsaved(mainGrid(), false, row, row, false);
    }
    if (TheCatalog())
        ShowRatingImages();
    // Rows whose file was not written keep the error colour until the colours are renewed.
    const QColor error = TColors::toQColor(0x99CCFF);
    // The row has the same number in both grids, so the failure is visible on either tab. The next
    // ApplyRowColors paints over it.
    for (int row : result.failedRows) {
        mainGrid().setRowColor(row, error);
        v1Grid().setRowColor(row, error);
    }
    // The messages belong in front of the progress window while it is up; the editor is the parent
    // otherwise.
    QWidget *parent = runner.ui() ? runner.ui()->messageParent() : this;
    // Cancelling and failing are independent: a cancelled job may have failed rows before the
    // stop, and then both messages appear, one after the other.
    if (result.cancelled)
        TellCancelledFiles(parent, FilesWork::Written, result.savedRows.size(), result.total);
    if (!result.failures.isEmpty())
        Dialogs::messageBox(EditorSaveFailureText(result.failures), Dialogs::Icon::Error, Dialogs::Ok,
                            Dialogs::NoButton, parent, windowTitle());
    m_lastSaveCompleted = result.completed();
    return m_lastSaveCompleted;
}

void TfrmTagEdit::mRefreshInCatalogClick()
{
    if (mRefreshInCatalog->isChecked()) {
        // Writing back to the catalog forces the grid to be cleared on closing and locks that
        // item. Switching it off only unlocks the item, which stays checked until the user changes
        // it.
        mClearGrid->setChecked(true);
        mClearGrid->setEnabled(false);
    } else {
        mClearGrid->setEnabled(true);
    }
}

// Returns whether the window may close. Cancel keeps it open, No closes it and gives up the edits,
// and Yes makes it depend on the save.
bool TfrmTagEdit::FormCloseQuery()
{
    if (!hasUnsavedEdits())
        return true;
    const int answer = Dialogs::messageBox(
        Lang(QStringLiteral("Strings"), 73, QStringLiteral("Some tags are not saved. Save changed tags?")),
        Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::NoButton, this,
        QString::fromLatin1(AppTitle));
    if (answer == Dialogs::Cancel)
        return false;
    if (answer == Dialogs::No)
        return true;
    // Yes: every row is saved, and the window closes only when all of them were written.
    for (StringGridView *view : {sgid3v1, sg})
        view->selectRect(QRect(QPoint(0, 1), QPoint(-1, view->grid()->rowCount() - 1)));
    // Both views were selected in full because the save takes the active one's selection,
    // whichever tab that is. The call returns after the job has run, so the result read next
    // belongs to this save.
    mTagsRefreshClick();
    return m_lastSaveCompleted;
}

void TfrmTagEdit::ClearGrids()
{
    ResetToEmptyEditor(v1Grid(), mainGrid());
    // The undo steps refer to rows that no longer exist after the reset, so they must go with
    // them.
    AdvGridUndoRedoV1->clear();
    AdvGridUndoRedo->clear();
    UpdateUndoRedoMenu();
    UpdateStatusBar();
}

void TfrmTagEdit::FormClose()
{
    // When the rows are kept, the next opening finds a path in row 1 and FormShow leaves the grids
    // as they are.
    if (mClearGrid->isChecked())
        ClearGrids();
}

void TfrmTagEdit::reject()
{
    // QDialog sends Escape and the closing of the window through reject, so the question about
    // unsaved tags is asked here for all of them. Returning without calling the base class keeps
    // the window open.
    if (!FormCloseQuery())
        return;
    FormClose();
    QDialog::reject();
}

void TfrmTagEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Not when the window manager shows the window again (restored after being minimised): the
    // window was open all along, and its unsaved changes stay marked.
    if (!event->spontaneous())
        FormShow();
}

bool TfrmTagEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The focus entering a watched panel field or grid view means the cell is no longer being
    // typed in. Were the flag left set, writeField would drop what the user types into the panel
    // next.
    if (event->type() == QEvent::FocusIn)
        GridCellEditing = false;
    if (watched == lblURL) {
        if (event->type() == QEvent::Enter) {
            QPalette p = lblURL->palette();
            p.setColor(QPalette::WindowText, palette().color(QPalette::Link));
            lblURL->setPalette(p);
        } else if (event->type() == QEvent::Leave) {
            // Goes back to the window's own palette, undoing the link colour set on entering.
            lblURL->setPalette(palette());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            lblURLClick();
            // The release is used up by opening the page. The other events go on to the base
            // class, so the label still handles them itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
