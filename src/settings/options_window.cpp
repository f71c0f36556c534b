/*
 * Builds the Options dialog in code and reacts to its controls. The constructor makes the frame
 * and the five pages, applies the language texts, wires the grid appearance and fixes the size, in
 * that order, because the later steps work on controls made earlier. A list on the left picks the
 * page, and a caption above the page shows its title. Most drop-down lists write their index to
 * the settings store as soon as the user chooses, while swatches and font samples open a dialog
 * and pass the outcome on by signal. Controls of other windows are looked up by name and skipped
 * when absent.
 */
#include "settings/options_window.h"

#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_menu.h"
#include "language/options_texts.h"
#include "language/program_folder.h"
#include "platform/dialogs.h"
#include "platform/fixed_border.h"
#include "platform/registry.h"
#include "settings/color_swatch.h"
#include "settings/file_association.h"
#include "settings/grid_appearance_wiring.h"
#include "settings/player_paths.h"
#include "settings/setting_binding.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/settings_saver.h"
#include "settings/settings_store_notice.h"
#include "settings/tcolor.h"
#include "settings/up_down.h"
#include "settings/window_lookup.h"
#include "tags/tag_options.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Nothing in this file assigns it, so code that may run before the window exists has to test it
// for null, as ChooseLanguageFromMenu does.
TfrmOptions *frmOptions = nullptr;

namespace {

const QString Sec = QStringLiteral("Options");

// Looks the text up on each call and keeps nothing, so a title built after a language switch is
// fetched anew. The English text is handed along as the default.
QString T(int key, const char *english)
{
    return LangText(Sec, key, QString::fromUtf8(english));
}

// Returns the same pointer with its own type, so a control can be created, named and stored in one
// expression. The name is read as Latin-1 and should stay plain ASCII.
template<typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QCheckBox *checkBox(QWidget *parent, const char *name, bool checked)
{
    auto *b = named(new QCheckBox(parent), name);
    b->setChecked(checked);
    return b;
}

QLabel *label(QWidget *parent, const char *name)
{
    return named(new QLabel(parent), name);
}

// Adds the given number of blank entries first, because an index can be selected only once its
// entry exists. For example, 3 items with index 1 gives three blank lines with the second one
// current. The index must be below the item count.
QComboBox *dropDown(QWidget *parent, const char *name, int items, int index)
{
    auto *c = named(new QComboBox(parent), name);
    for (int i = 0; i < items; ++i)
        c->addItem(QString());
    c->setCurrentIndex(index);
    return c;
}

QToolButton *browseButton(QWidget *parent, const char *name)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral("..."));
    return b;
}

// The validator accepts digits and also an empty text, so code reading the number must cope with
// an empty string. It sets no upper limit and restrains typing, not setText. The edit owns the
// validator.
QLineEdit *numberEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setText(text);
    e->setMaximumWidth(60);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// The layout has no parent yet; the caller must add it to another layout, which then takes it
// over. The trailing stretch counts as an item, which matters to callers that insert at a position
// afterwards.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *l = new QHBoxLayout;
    for (QWidget *w : widgets)
        l->addWidget(w);
    if (stretch)
        l->addStretch(1);
    return l;
}

} // namespace

// The controls must exist before the texts, the title and the grid wiring touch them. The language
// callback runs the same applyLanguageTexts as the constructor, so a later switch and the first
// display get their texts the same way.
TfrmOptions::TfrmOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    buildFrame();
    applyLanguageTexts();
    RegisterLanguageBlock(LanguageSlot::Options, this, QStringLiteral("Options"), [this] { applyLanguageTexts(); });
    setTitle(pageTitle(PageGeneral));
    WireGridAppearance(this);

    // The window keeps one size: the designed client area, or more when the texts need it.
    layout()->activate();
    // expandedTo takes the larger value for each side separately: a size hint of 600 by 400 gives
    // 600 by 442. The hint is read after the texts are in place, since they decide how much room
    // is needed.
    GiveFixedBorder(this, QSize(538, 442).expandedTo(sizeHint()));
}

// ---------------------------------------------------------------- building

void TfrmOptions::buildFrame()
{
    // Row 0 holds the caption, row 1 the pages and row 2 the Close button. The list in column 0
    // spans rows 0 and 1, and the stretch on row 1 and column 1 gives spare room to the pages.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);

    ListView = named(new QListWidget(this), "ListView");
    ListView->setViewMode(QListView::IconMode);
    ListView->setFlow(QListView::TopToBottom);
    ListView->setMovement(QListView::Static);
    ListView->setWrapping(false);
    ListView->setResizeMode(QListView::Adjust);
    ListView->setIconSize(QSize(24, 24));
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers); // captions cannot be edited
    ListView->setSpacing(6);
    ListView->setWordWrap(true);
    ListView->setFixedWidth(112);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ComputerIcon, QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_DesktopIcon, QStyle::SP_FileDialogContentsView,
                                            QStyle::SP_DriveNetIcon};
    // One entry per page, in the order the pages are added to the stack below, because
    // ListViewChanging uses the row number as the page index. The captions start empty.
    for (QStyle::StandardPixmap icon : icons) {
        auto *item = new QListWidgetItem(style()->standardIcon(icon), QString(), ListView);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setSizeHint(QSize(96, 56));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    ListView->setCurrentRow(0);
    grid->addWidget(ListView, 0, 0, 2, 1);

    AdvPanelCaption = named(new QLabel(this), "AdvPanelCaption");
    // Rich text is needed because setTitle centres the title with a paragraph tag, which would
    // otherwise show as text.
    AdvPanelCaption->setTextFormat(Qt::RichText);
    AdvPanelCaption->setFrameShape(QFrame::StyledPanel);
    AdvPanelCaption->setAutoFillBackground(true);
    AdvPanelCaption->setBackgroundRole(QPalette::Midlight);
    AdvPanelCaption->setMinimumHeight(26);
    {
        QFont f = AdvPanelCaption->font();
        f.setBold(true);
        AdvPanelCaption->setFont(f);
    }
    grid->addWidget(AdvPanelCaption, 0, 1);

    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("AdvPanelMain"));
    // The services page has to be built after the colours and fonts pages: it connects the
    // swatches of all three through swatches(), and those pointers must be set by then. The order
    // in the loop below also has to follow the page numbers used by showPage and pageTitle.
    grbGeneral = buildGeneralPage();
    grbGrids = buildGridsPage();
    grbColor = buildColorsPage();
    grbFont = buildFontsPage();
    grbServices = buildServicesPage();
    for (QWidget *p : {grbGeneral, grbGrids, grbColor, grbFont, grbServices})
        pages->addWidget(p);
    pages->setCurrentWidget(grbGeneral);
    grid->addWidget(pages, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    btnClose = named(new QPushButton(this), "btnClose");
    // In a QDialog a push button is auto-default, so without this Enter pressed in one of the
    // edits would click Close.
    btnClose->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    grid->addLayout(bottom, 2, 0, 1, 2);

    // Measures texts in the font the window's check boxes show them in.
    lblAutosized = label(this, "lblAutosized");
    lblAutosized->hide();

    // Connected after the pages exist and after the first row was selected, so building the window
    // does not run ListViewChanging.
    connect(ListView, &QListWidget::currentRowChanged, this, &TfrmOptions::ListViewChanging);
    connect(btnClose, &QPushButton::clicked, this, &TfrmOptions::btnCloseClick);
}

// The page is created without a parent and gets one when buildFrame adds it to the stack. Start
// values are set before the signals are connected, so they reach none of this window's handlers.
QWidget *TfrmOptions::buildGeneralPage()
{
    auto *page = named(new QWidget, "grbGeneral");
    auto *v = new QVBoxLayout(page);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblCLanguage = label(page, "lblCLanguage");
    // Left empty here: the language entries are filled in from outside this method, so until then
    // there is no current entry and cbLanguagesChange would see index -1.
    cbLanguages = named(new QComboBox(page), "cbLanguages");
    lblCMenuStyle = label(page, "lblCMenuStyle");
    cbMenuStyle = named(new QComboBox(page), "cbMenuStyle");
    cbMenuStyle->addItems(styleNames());
    cbMenuStyle->setMaxVisibleItems(16);
    cbMenuStyle->setCurrentIndex(4);
    lblCGridStyle = label(page, "lblCGridStyle");
    cbGridStyle = named(new QComboBox(page), "cbGridStyle");
    cbGridStyle->addItems(styleNames());
    cbGridStyle->setMaxVisibleItems(24);
    cbGridStyle->setCurrentIndex(4);
    lblCAtStart = label(page, "lblCAtStart");
    cbAtTheStart = dropDown(page, "cbAtTheStart", 3, 1);
    form->addRow(lblCLanguage, cbLanguages);
    form->addRow(lblCMenuStyle, cbMenuStyle);
    form->addRow(lblCGridStyle, cbGridStyle);
    form->addRow(lblCAtStart, cbAtTheStart);
    v->addLayout(form);

    // Form state as the settings store's defaults give it on an empty store.
    cbSaveRecent = checkBox(page, "cbSaveRecent", true);
    cbAssociateFiles = checkBox(page, "cbAssociateFiles", true);
    // The trim provider below holds this box through a QPointer and answers false once the box is
    // gone, so a tag read after the window's end does not touch a dead control.
    cbRemoveSpaces = checkBox(page, "cbRemoveSpaces", false);
    cbSysTray = checkBox(page, "cbSysTray", false);
    cbAutoCheckUpdates = checkBox(page, "cbAutoCheckUpdates", false);
    for (QCheckBox *b : {cbSaveRecent, cbAssociateFiles, cbRemoveSpaces, cbSysTray, cbAutoCheckUpdates})
        v->addWidget(b);
    // Tag reading trims the record's fields while this box is ticked.
    TagOptions::SetTrimSpacesProvider([box = QPointer<QCheckBox>(cbRemoveSpaces)] { return box && box->isChecked(); });

    auto *players = new QGridLayout;
    lblCWinAmp = label(page, "lblCWinAmp");
    lblCWinAmp->setText(QStringLiteral("Winamp:"));
    edWinAmp = named(new QLineEdit(DefaultWinampPath(), page), "edWinAmp");
    btnWinAmpBrowse = browseButton(page, "btnWinAmpBrowse");
    lblCWMP = label(page, "lblCWMP");
    lblCWMP->setText(QStringLiteral("Windows Media Player:"));
    edWMP = named(new QLineEdit(DefaultWmpPath(), page), "edWMP");
    btnWMPBrowse = browseButton(page, "btnWMPBrowse");
    lblCAIMP = label(page, "lblCAIMP");
    lblCAIMP->setText(QStringLiteral("AIMP:"));
    edAIMP = named(new QLineEdit(DefaultAimpPath(), page), "edAIMP");
    btnAIMPBrowse = browseButton(page, "btnAIMPBrowse");
    int r = 0;
    // Each player takes two rows: the label across both columns, then the edit with its button. r
    // is raised after the label and again after the button, so Winamp uses rows 0 and 1, Windows
    // Media Player 2 and 3, AIMP 4 and 5.
    for (auto [l, e, b] : {std::tuple {lblCWinAmp, edWinAmp, btnWinAmpBrowse},
                           std::tuple {lblCWMP, edWMP, btnWMPBrowse}, std::tuple {lblCAIMP, edAIMP, btnAIMPBrowse}}) {
        players->addWidget(l, r++, 0, 1, 2);
        players->addWidget(e, r, 0);
        players->addWidget(b, r++, 1);
    }
    v->addSpacing(4);
    v->addLayout(players);
    v->addStretch(1);

    connect(btnWinAmpBrowse, &QToolButton::clicked, this, &TfrmOptions::btnWinAmpBrowseClick);
    connect(btnWMPBrowse, &QToolButton::clicked, this, &TfrmOptions::btnWMPBrowseClick);
    connect(btnAIMPBrowse, &QToolButton::clicked, this, &TfrmOptions::btnAIMPBrowseClick);
    // toggled also fires when code calls setChecked with a new value, so loading the settings can
    // run these two handlers. cbAssociateFilesClick therefore checks whether the window is visible
    // before it changes the association.
    connect(cbSaveRecent, &QCheckBox::toggled, this, &TfrmOptions::cbSaveRecentClick);
    connect(cbAssociateFiles, &QCheckBox::toggled, this, &TfrmOptions::cbAssociateFilesClick);
    // activated fires on the user's choice and not on setCurrentIndex, so filling the list from
    // stored settings does not write it back. Code that wants the handler to run has to call it,
    // as the Language menu does.
    connect(cbAtTheStart, &QComboBox::activated, this, &TfrmOptions::cbAtTheStartChange);
    connect(cbLanguages, &QComboBox::activated, this, &TfrmOptions::cbLanguagesChange);
    return page;
}

// Builds the check boxes, lists and row heights for the grids. The check boxes get no connection
// here; WireGridAppearance, which runs later in the constructor, is given the window to attach the
// grid handlers.
QWidget *TfrmOptions::buildGridsPage()
{
    auto *page = named(new QWidget, "grbGrids");
    auto *v = new QVBoxLayout(page);

    auto *boxes = new QGridLayout;
    chActiveRowShow = checkBox(page, "chActiveRowShow", false);
    chSizeHeightWhileTyping = checkBox(page, "chSizeHeightWhileTyping", false);
    chSizeWidthWhileTyping = checkBox(page, "chSizeWidthWhileTyping", false);
    chWordWrap = checkBox(page, "chWordWrap", false);
    chShowSel = checkBox(page, "chShowSel", true);
    chSelRectangle = checkBox(page, "chSelRectangle", false);
    chSelResize = checkBox(page, "chSelResize", false);
    chVertLine = checkBox(page, "chVertLine", true);
    chHorzLine = checkBox(page, "chHorzLine", false);
    chHintShowSizing = checkBox(page, "chHintShowSizing", true);
    chHintShowLargeText = checkBox(page, "chHintShowLargeText", true);
    chHintShowCells = checkBox(page, "chHintShowCells", false);
    chHideFocusRect = checkBox(page, "chHideFocusRect", true);
    chCurWalk = checkBox(page, "chCurWalk", false);
    const QList<QCheckBox *> left = {
        chActiveRowShow, chSizeHeightWhileTyping, chSizeWidthWhileTyping, chWordWrap, chShowSel, chSelRectangle,
        chSelResize};
    const QList<QCheckBox *> right = {chVertLine,      chHorzLine,      chHintShowSizing, chHintShowLargeText,
                                      chHintShowCells, chHideFocusRect, chCurWalk};
    // Both lists must have the same length, since the index that runs over the left one also reads
    // the right one. A box added on one side needs a partner on the other, or a change to this
    // loop.
    for (int i = 0; i < left.size(); ++i) {
        boxes->addWidget(left[i], i, 0);
        boxes->addWidget(right[i], i, 1);
    }
    boxes->setVerticalSpacing(2);
    v->addLayout(boxes);

    auto *lists = new QGridLayout;
    lblCScrollBars = label(page, "lblCScrollBars");
    cbScrollBars = dropDown(page, "cbScrollBars", 4, 0);
    lblCHomeEndKeyNav = label(page, "lblCHomeEndKeyNav");
    cbHomeEndKeyNav = dropDown(page, "cbHomeEndKeyNav", 2, 1);
    lblCScrollHints = label(page, "lblCScrollHints");
    cbScrollHints = dropDown(page, "cbScrollHints", 4, 1);
    lblCLook = label(page, "lblCLook");
    cbLook = dropDown(page, "cbLook", 4, 3);
    // Labels go on rows 0 and 2 with their lists directly below on rows 1 and 3, so the four pairs
    // form a two by two block.
    lists->addWidget(lblCScrollBars, 0, 0);
    lists->addWidget(cbScrollBars, 1, 0);
    lists->addWidget(lblCScrollHints, 0, 1);
    lists->addWidget(cbScrollHints, 1, 1);
    lists->addWidget(lblCHomeEndKeyNav, 2, 0);
    lists->addWidget(cbHomeEndKeyNav, 3, 0);
    lists->addWidget(lblCLook, 2, 1);
    lists->addWidget(cbLook, 3, 1);
    lists->setVerticalSpacing(2);
    v->addLayout(lists);

    auto *heights = new QHBoxLayout;
    lblCFixedRowHeight = label(page, "lblCFixedRowHeight");
    edFixedRowHeight = numberEdit(page, "edFixedRowHeight", QStringLiteral("20"));
    // The range of 0 to 100 is given to the up-down control; the edit's own validator would let
    // 250 be typed.
    udFixedRowHeight = new UpDown(QStringLiteral("udFixedRowHeight"), edFixedRowHeight, 0, 100, page);
    lblCDefRowHeight = label(page, "lblCDefRowHeight");
    edDefRowHeight = numberEdit(page, "edDefRowHeight", QStringLiteral("19"));
    udDefRowHeight = new UpDown(QStringLiteral("udDefRowHeight"), edDefRowHeight, 0, 100, page);
    heights->addWidget(lblCFixedRowHeight);
    heights->addWidget(edFixedRowHeight);
    heights->addWidget(udFixedRowHeight);
    heights->addSpacing(12);
    heights->addWidget(lblCDefRowHeight);
    heights->addWidget(edDefRowHeight);
    heights->addWidget(udDefRowHeight);
    heights->addStretch(1);
    v->addLayout(heights);

    auto *actions = new QFormLayout;
    actions->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblGridMouseClick = label(page, "lblGridMouseClick");
    cbGridMouseClick = dropDown(page, "cbGridMouseClick", 9, 5);
    lblGridKeyPress = label(page, "lblGridKeyPress");
    cbGridKeyPress = dropDown(page, "cbGridKeyPress", 9, 0);
    actions->addRow(lblGridMouseClick, cbGridMouseClick);
    actions->addRow(lblGridKeyPress, cbGridKeyPress);
    v->addLayout(actions);
    v->addStretch(1);

    // As with the start list, activated keeps stored values from being written back while they are
    // loaded.
    connect(cbGridMouseClick, &QComboBox::activated, this, &TfrmOptions::cbGridMouseClickChange);
    connect(cbGridKeyPress, &QComboBox::activated, this, &TfrmOptions::cbGridKeyPressChange);
    connect(cbScrollBars, &QComboBox::activated, this, &TfrmOptions::cbScrollBarsChange);
    connect(cbHomeEndKeyNav, &QComboBox::activated, this, &TfrmOptions::cbHomeEndKeyNavChange);
    connect(cbScrollHints, &QComboBox::activated, this, &TfrmOptions::cbScrollHintsChange);
    connect(cbLook, &QComboBox::activated, this, &TfrmOptions::cbLookChange);
    return page;
}

// Builds the swatches with their labels, the band colours and the background picture settings. Two
// local functions keep dependent controls enabled or disabled with their check box. The swatches
// get their click connection later, in buildServicesPage.
QWidget *TfrmOptions::buildColorsPage()
{
    using namespace TColors;
    auto *page = named(new QWidget, "grbColor");
    auto *v = new QVBoxLayout(page);

    auto *colors = new QGridLayout;
    colors->setVerticalSpacing(3);
    lblCGridSelColor = label(page, "lblCGridSelColor");
    shGridSelColor = new ColorSwatch(QStringLiteral("shGridSelColor"), 0x94E6FB, page);
    lblCGridSelColorTo = label(page, "lblCGridSelColorTo");
    shGridSelColorTo = new ColorSwatch(QStringLiteral("shGridSelColorTo"), 0x1595EE, page);
    lblCGridBackground = label(page, "lblCGridBackground");
    shGridBackground = new ColorSwatch(QStringLiteral("shGridBackground"), clWhite, page);
    lblGridAcRow = label(page, "lblGridAcRow");
    shGridAcRow = new ColorSwatch(QStringLiteral("shGridAcRow"), 0xC8C1B7, page);
    lblCGridSelText = label(page, "lblCGridSelText");
    shGridSelText = new ColorSwatch(QStringLiteral("shGridSelText"), clBlack, page);
    lblCGridHint = label(page, "lblCGridHint");
    shGridHint = new ColorSwatch(QStringLiteral("shGridHint"), clInfoBk, page);
    lblCGridLine = label(page, "lblCGridLine");
    shGridLine = new ColorSwatch(QStringLiteral("shGridLine"), 0xD0C8BD, page);
    const QList<std::pair<ColorSwatch *, QLabel *>> pairs = {{shGridSelColor, lblCGridSelColor},
                                                             {shGridSelColorTo, lblCGridSelColorTo},
                                                             {shGridBackground, lblCGridBackground},
                                                             {shGridAcRow, lblGridAcRow},
                                                             {shGridSelText, lblCGridSelText},
                                                             {shGridHint, lblCGridHint},
                                                             {shGridLine, lblCGridLine}};
    // Fills four rows downwards, then moves two columns to the right, as a swatch and its label
    // take one column each. Entry 5, shGridHint, lands in row 1, column 2, with its label in
    // column 3.
    for (int i = 0; i < pairs.size(); ++i) {
        const int rowIndex = i % 4, col = (i / 4) * 2;
        colors->addWidget(pairs[i].first, rowIndex, col);
        colors->addWidget(pairs[i].second, rowIndex, col + 1);
    }
    colors->setColumnStretch(1, 1);
    colors->setColumnStretch(3, 1);
    v->addLayout(colors);

    chGridBands = checkBox(page, "chGridBands", true);
    lblBandsPrimaryCapt = label(page, "lblBandsPrimaryCapt");
    shBandsPrimary = new ColorSwatch(QStringLiteral("shBandsPrimary"), 0xF7EFE8, page);
    lblBandsSecondaryCapt = label(page, "lblBandsSecondaryCapt");
    shBandsSecondary = new ColorSwatch(QStringLiteral("shBandsSecondary"), clWhite, page);
    v->addSpacing(4);
    v->addWidget(chGridBands);
    // row() gives swatch, label, stretch. The indent goes in front at 0, which moves the stretch
    // to 3; the gap goes in at 3 and the second pair at 4 and 5, so the stretch stays last and the
    // controls stay on the left.
    auto *bands = row({shBandsPrimary, lblBandsPrimaryCapt});
    bands->insertSpacing(0, 20);
    bands->insertSpacing(3, 12);
    bands->insertWidget(4, shBandsSecondary);
    bands->insertWidget(5, lblBandsSecondaryCapt);
    v->addLayout(bands);

    chGridPicBackground = checkBox(page, "chGridPicBackground", false);
    v->addSpacing(4);
    v->addWidget(chGridPicBackground);
    auto *pic = new QGridLayout;
    pic->setContentsMargins(20, 0, 0, 0);
    pic->setVerticalSpacing(3);
    lblCBitmap = label(page, "lblCBitmap");
    edBitmap = named(new QLineEdit(page), "edBitmap");
    btnBitmap = browseButton(page, "btnBitmap");
    lblCLeftPos = label(page, "lblCLeftPos");
    edLeftPos = numberEdit(page, "edLeftPos", QStringLiteral("0"));
    // As with the row heights, the limit is the up-down control's; the edit itself accepts longer
    // numbers.
    udLeftPos = new UpDown(QStringLiteral("udLeftPos"), edLeftPos, 0, 32767, page);
    lblCTopPos = label(page, "lblCTopPos");
    edTopPos = numberEdit(page, "edTopPos", QStringLiteral("0"));
    udTopPos = new UpDown(QStringLiteral("udTopPos"), edTopPos, 0, 32767, page);
    lblCCells = label(page, "lblCCells");
    cbCells = dropDown(page, "cbCells", 3, 2);
    lblCDisplay = label(page, "lblCDisplay");
    cbDisplay = dropDown(page, "cbDisplay", 2, 1);
    pic->addWidget(lblCBitmap, 0, 0);
    auto *bitmapRow = new QHBoxLayout;
    bitmapRow->addWidget(edBitmap, 1);
    bitmapRow->addWidget(btnBitmap);
    pic->addLayout(bitmapRow, 0, 1, 1, 4);
    pic->addWidget(lblCLeftPos, 1, 0);
    pic->addLayout(row({edLeftPos, udLeftPos}), 1, 1);
    pic->addWidget(lblCCells, 1, 2);
    pic->addWidget(cbCells, 1, 3);
    pic->addWidget(lblCTopPos, 2, 0);
    pic->addLayout(row({edTopPos, udTopPos}), 2, 1);
    pic->addWidget(lblCDisplay, 2, 2);
    pic->addWidget(cbDisplay, 2, 3);
    pic->setColumnStretch(1, 1);
    pic->setColumnStretch(3, 1);
    v->addLayout(pic);
    v->addStretch(1);

    // The picture controls follow their box; the grids' part of it is the appearance's.
    const QList<QWidget *> picControls = {lblCBitmap, lblCCells, lblCLeftPos, lblCTopPos, lblCDisplay,
                                          edBitmap,   edLeftPos, edTopPos,    udLeftPos,  udTopPos,
                                          btnBitmap,  cbCells,   cbDisplay};
    // The list is captured by value because it is a local that is gone when the signal fires
    // later.
    auto followPicture = [this, picControls] {
        for (QWidget *w : picControls)
            w->setEnabled(chGridPicBackground->isChecked());
    };
    // Called once by hand: toggled fires on a change only, and the box starts unchecked while new
    // controls start enabled, so they would stay usable until the first click.
    followPicture();
    connect(chGridPicBackground, &QCheckBox::toggled, this, followPicture);
    // Besides disabling the band controls, this changes the swatch outlines to the inactive
    // caption colour, so a switched-off swatch can be told from an active one even though its fill
    // stays.
    auto followBands = [this] {
        const bool on = chGridBands->isChecked();
        for (QWidget *w :
             QList<QWidget *> {shBandsPrimary, shBandsSecondary, lblBandsPrimaryCapt, lblBandsSecondaryCapt})
            w->setEnabled(on);
        for (ColorSwatch *s : {shBandsPrimary, shBandsSecondary})
            s->setPenColor(on ? TColors::clBlack : TColors::clInactiveCaptionText);
    };
    followBands();
    connect(chGridBands, &QCheckBox::toggled, this, followBands);
    // A cancelled dialog returns an empty name and leaves the path as it was. The handler changes
    // just the edit's text and does not load the picture.
    connect(btnBitmap, &QToolButton::clicked, this, [this] {
        const QString file = Dialogs::getOpenFileName(
            this, QString(), edBitmap->text(),
            QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff);;"
                           "Bitmaps (*.bmp);;All Files (*)"));
        if (!file.isEmpty())
            edBitmap->setText(file);
    });
    connect(cbCells, &QComboBox::activated, this, &TfrmOptions::cbCellsChange);
    connect(cbDisplay, &QComboBox::activated, this, &TfrmOptions::cbDisplayChange);
    return page;
}

QWidget *TfrmOptions::buildFontsPage()
{
    auto *page = named(new QWidget, "grbFont");
    auto *v = new QVBoxLayout(page);

    // Builds one font group: a clickable sample, a colour label and a swatch. The pointers come in
    // as references to members, so the call itself fills lblGridCellsFont, shGridCellsFont and the
    // others. The lambda is called right away and not kept, so capturing the local layout is
    // enough.
    auto makeGroup = [this, page, v](const char *groupName, QGroupBox *&group, const char *sampleName, QLabel *&sample,
                                     const char *colorLabelName, QLabel *&colorLabel, const char *swatchName,
                                     ColorSwatch *&swatch, bool bold) {
        group = named(new QGroupBox(page), groupName);
        auto *g = new QGridLayout(group);
        sample = label(group, sampleName);
        QFont f(QStringLiteral("Tahoma"), 8);
        f.setBold(bold);
        sample->setFont(f);
        sample->setProperty("charset", 1);
        // A placeholder: setFontSampleCaption replaces it for both samples at the end of
        // buildFontsPage.
        sample->setText(QStringLiteral("AaBbYyZz 12345"));
        sample->setFrameShape(QFrame::StyledPanel);
        sample->setAutoFillBackground(true);
        sample->setBackgroundRole(QPalette::Base);
        sample->setMinimumHeight(40);
        sample->setAlignment(Qt::AlignCenter);
        sample->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the window watches the sample's events, and
        // eventFilter turns a mouse release into lblAcColFontClick.
        sample->installEventFilter(this);
        colorLabel = label(group, colorLabelName);
        swatch = new ColorSwatch(QString::fromLatin1(swatchName), TColors::clBlack, group);
        g->addWidget(sample, 0, 0, 1, 3);
        g->addWidget(colorLabel, 1, 0);
        g->addWidget(swatch, 1, 1);
        g->setColumnStretch(2, 1);
        v->addWidget(group);
    };
    makeGroup("grbCGridCellsFont", grbCGridCellsFont, "lblGridCellsFont", lblGridCellsFont, "lblCGridCellsFontColor",
              lblCGridCellsFontColor, "shGridCellsFont", shGridCellsFont, false);
    makeGroup("grbCGridFixedFont", grbCGridFixedFont, "lblGridFixedFont", lblGridFixedFont,
              "lblCGridFixedCellsFontColor", lblCGridFixedCellsFontColor, "shGridFixedCellsFont", shGridFixedCellsFont,
              true);
    // Runs after the sample fonts are set, because the caption is made from the font the label has
    // at that moment.
    setFontSampleCaption(lblGridCellsFont);
    setFontSampleCaption(lblGridFixedFont);
    v->addStretch(1);
    return page;
}

// Builds four tabs: tag editor colours, tag to file name colours, player and converter. The tabs
// are added with empty captions, and since the page title includes the current tab's caption, the
// texts must be applied before a title for this page is built.
QWidget *TfrmOptions::buildServicesPage()
{
    auto *page = named(new QWidget, "grbServices");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    OfficePager = named(new QTabWidget(page), "OfficePager");
    v->addWidget(OfficePager);

    // Tag editor colours.
    paTagEditor = named(new QWidget, "paTagEditor");
    {
        auto *pv = new QVBoxLayout(paTagEditor);
        chTEHighLighting = checkBox(paTagEditor, "chTEHighLighting", true);
        pv->addWidget(chTEHighLighting);
        gbTEHighlighting = named(new QGroupBox(paTagEditor), "gbTEHighlighting");
        auto *g = new QGridLayout(gbTEHighlighting);
        g->setVerticalSpacing(3);
        shTEID3v1 = new ColorSwatch(QStringLiteral("shTEID3v1"), 0xFFFFCC, gbTEHighlighting);
        shTEID3v2 = new ColorSwatch(QStringLiteral("shTEID3v2"), 0x99FFFF, gbTEHighlighting);
        shTEID3v1v2 = new ColorSwatch(QStringLiteral("shTEID3v1v2"), 0xCCFFCC, gbTEHighlighting);
        shTEWma = new ColorSwatch(QStringLiteral("shTEWma"), 0xFFF4FF, gbTEHighlighting);
        shTEApe = new ColorSwatch(QStringLiteral("shTEApe"), 0xFFFFCC, gbTEHighlighting);
        shTEOgg = new ColorSwatch(QStringLiteral("shTEOgg"), 0x99FFFF, gbTEHighlighting);
        shTEFlac = new ColorSwatch(QStringLiteral("shTEFlac"), 0xFFFFCC, gbTEHighlighting);
        shTEMP4 = new ColorSwatch(QStringLiteral("shTEMP4"), 0xFFFFCC, gbTEHighlighting);
        shTENoTagsNotFound = new ColorSwatch(QStringLiteral("shTENoTagsNotFound"), 0x99CCFF, gbTEHighlighting);
        lblTEID3v1 = label(gbTEHighlighting, "lblTEID3v1");
        lblTEID3v2 = label(gbTEHighlighting, "lblTEID3v2");
        lblTEID3v1v2 = label(gbTEHighlighting, "lblTEID3v1v2");
        lblTEWma = label(gbTEHighlighting, "lblTEWma");
        lblTEWma->setText(QStringLiteral("WMA Tags"));
        lblTEApe = label(gbTEHighlighting, "lblTEApe");
        lblTEApe->setText(QStringLiteral("APE Tags"));
        lblTEOgg = label(gbTEHighlighting, "lblTEOgg");
        lblTEOgg->setText(QStringLiteral("OGG Tags"));
        lblTEFlac = label(gbTEHighlighting, "lblTEFlac");
        lblTEFlac->setText(QStringLiteral("FLAC Tags"));
        // Label1 is the caption of shTEMP4 and is paired with it below. It also has to stay in the
        // list chTEHighLightingClick passes on, or it would remain enabled beside a disabled
        // swatch.
        Label1 = label(gbTEHighlighting, "Label1");
        Label1->setText(QStringLiteral("MP4 Tags"));
        lblTENoTagsNotFound = label(gbTEHighlighting, "lblTENoTagsNotFound");
        const QList<std::pair<ColorSwatch *, QLabel *>> te = {
            {shTEID3v1, lblTEID3v1}, {shTEID3v2, lblTEID3v2}, {shTEID3v1v2, lblTEID3v1v2},
            {shTEWma, lblTEWma},     {shTEApe, lblTEApe},     {shTEOgg, lblTEOgg},
            {shTEFlac, lblTEFlac},   {shTEMP4, Label1},       {shTENoTagsNotFound, lblTENoTagsNotFound}};
        // The first five pairs fill columns 0 and 1, the other four columns 2 and 3. Entry 6,
        // shTEFlac, goes to row 1, column 2, and its label to column 3.
        for (int i = 0; i < te.size(); ++i) {
            const int r = i < 5 ? i : i - 5, c = i < 5 ? 0 : 2;
            g->addWidget(te[i].first, r, c);
            g->addWidget(te[i].second, r, c + 1);
        }
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        pv->addWidget(gbTEHighlighting);
        pv->addStretch(1);
    }
    OfficePager->addTab(paTagEditor, QString());

    // Tag to file name colours.
    paTagFName = named(new QWidget, "paTagFName");
    {
        auto *pv = new QVBoxLayout(paTagFName);
        chTagFnColorHighlighting = checkBox(paTagFName, "chTagFnColorHighlighting", true);
        pv->addWidget(chTagFnColorHighlighting);
        gbTagFnColorHight = named(new QGroupBox(paTagFName), "gbTagFnColorHight");
        auto *g = new QGridLayout(gbTagFnColorHight);
        shTagFnSuccess = new ColorSwatch(QStringLiteral("shTagFnSuccess"), 0xCCFFCC, gbTagFnColorHight);
        gbTagFnLblCSuccess = label(gbTagFnColorHight, "gbTagFnLblCSuccess");
        shTagFnError = new ColorSwatch(QStringLiteral("shTagFnError"), 0x99CCFF, gbTagFnColorHight);
        gbTagFnCheckError = label(gbTagFnColorHight, "gbTagFnCheckError");
        g->addWidget(shTagFnSuccess, 0, 0);
        g->addWidget(gbTagFnLblCSuccess, 0, 1);
        g->addWidget(shTagFnError, 1, 0);
        g->addWidget(gbTagFnCheckError, 1, 1);
        g->setColumnStretch(1, 1);
        pv->addWidget(gbTagFnColorHight);
        pv->addStretch(1);
    }
    OfficePager->addTab(paTagFName, QString());

    // Built-in player.
    paPlayer = named(new QWidget, "paPlayer");
    {
        auto *pv = new QVBoxLayout(paPlayer);
        chPlAlwaysPlayer = checkBox(paPlayer, "chPlAlwaysPlayer", true);
        cbShowNotify = checkBox(paPlayer, "cbShowNotify", true);
        cbRemainingTime = checkBox(paPlayer, "cbRemainingTime", false);
        pv->addWidget(chPlAlwaysPlayer);
        pv->addWidget(cbShowNotify);
        pv->addWidget(cbRemainingTime);
        grbPlTimeFormat = named(new QGroupBox(paPlayer), "grbPlTimeFormat");
        auto *g = new QVBoxLayout(grbPlTimeFormat);
        rbPlHrsMinSec = named(new QRadioButton(grbPlTimeFormat), "rbPlHrsMinSec");
        rbPlMinSec = named(new QRadioButton(grbPlTimeFormat), "rbPlMinSec");
        // Radio buttons with the same parent exclude each other, so the group box as parent is
        // what makes these two a choice; checking one clears the other.
        rbPlHrsMinSec->setChecked(true);
        g->addWidget(rbPlHrsMinSec);
        g->addWidget(rbPlMinSec);
        pv->addWidget(grbPlTimeFormat);
        pv->addStretch(1);
    }
    OfficePager->addTab(paPlayer, QString());

    // Converter hand-off.
    paConverter = named(new QWidget, "paConverter");
    {
        auto *pv = new QVBoxLayout(paConverter);
        cbHiddenMode = checkBox(paConverter, "cbHiddenMode", true);
        cbOutputSameAsSource = checkBox(paConverter, "cbOutputSameAsSource", true);
        lblOutputFolder = label(paConverter, "lblOutputFolder");
        edConvertOutputPath = named(new QLineEdit(paConverter), "edConvertOutputPath");
        gbtnOutConv = browseButton(paConverter, "gbtnOutConv");
        pv->addWidget(cbHiddenMode);
        pv->addWidget(cbOutputSameAsSource);
        pv->addWidget(lblOutputFolder);
        auto *h = new QHBoxLayout;
        h->addWidget(edConvertOutputPath, 1);
        h->addWidget(gbtnOutConv);
        pv->addLayout(h);
        pv->addStretch(1);
        // Matches the start state of cbOutputSameAsSource, which is checked before its signal is
        // connected, so cbOutputSameAsSourceClick has not run to do this.
        for (QWidget *w : QList<QWidget *> {lblOutputFolder, edConvertOutputPath, gbtnOutConv})
            w->setEnabled(false);
    }
    OfficePager->addTab(paConverter, QString());

    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged and would put a services title into the caption.
    connect(OfficePager, &QTabWidget::currentChanged, this, &TfrmOptions::OfficePagerChanging);
    connect(chTEHighLighting, &QCheckBox::toggled, this, &TfrmOptions::chTEHighLightingClick);
    connect(chTagFnColorHighlighting, &QCheckBox::toggled, this, &TfrmOptions::chTagFnColorHighlightingClick);
    connect(cbOutputSameAsSource, &QCheckBox::toggled, this, &TfrmOptions::cbOutputSameAsSourceClick);
    connect(gbtnOutConv, &QToolButton::clicked, this, &TfrmOptions::gbtnOutConvClick);

    // One handler serves the swatches of three pages and receives the clicked swatch as its
    // argument. The colours and fonts pages must have been built before this loop.
    for (ColorSwatch *s : swatches())
        connect(s, &ColorSwatch::mouseUp, this, &TfrmOptions::shGridSelColorMouseUp);
    return page;
}

// The list decides which swatches open the colour dialog: one that is left out gets no connection
// in buildServicesPage. It is valid only after the three pages with swatches are built, as it
// returns the member pointers as they are.
QList<ColorSwatch *> TfrmOptions::swatches() const
{
    return {shGridSelColor,
            shGridSelColorTo,
            shGridBackground,
            shGridAcRow,
            shGridSelText,
            shGridHint,
            shGridLine,
            shBandsPrimary,
            shBandsSecondary,
            shGridCellsFont,
            shGridFixedCellsFont,
            shTEID3v1,
            shTEID3v2,
            shTEID3v1v2,
            shTEWma,
            shTEApe,
            shTEOgg,
            shTEFlac,
            shTEMP4,
            shTENoTagsNotFound,
            shTagFnSuccess,
            shTagFnError};
}

// Fills both the menu style and the grid style list. The position is the style number, so for
// grids entry 9, Ice Blue, picks row 9 of GridStyleTable. Reordering the names would change what
// an already stored index means.
QStringList TfrmOptions::styleNames()
{
    // Neutral names of the twelve looks; only the index is stored.
    return {QStringLiteral("Azure"),    QStringLiteral("Olive"),    QStringLiteral("Silver"),
            QStringLiteral("Sky"),      QStringLiteral("Graphite"), QStringLiteral("Pearl"),
            QStringLiteral("Classic"),  QStringLiteral("Glass"),    QStringLiteral("Frost"),
            QStringLiteral("Ice Blue"), QStringLiteral("Platinum"), QStringLiteral("Charcoal")};
}

// ---------------------------------------------------------------- texts

void TfrmOptions::applyLanguageTexts()
{
    ApplyOptionsTexts(this);
}

// Gives, for example, "Tahoma, 8 pt". The size is rounded to a whole number, so 10.5 points shows
// as 11 while the font itself keeps its exact size.
void TfrmOptions::setFontSampleCaption(QLabel *label)
{
    const QFont f = label->font();
    label->setText(f.family() + QStringLiteral(", ") + QString::number(qRound(f.pointSizeF())) + QStringLiteral(" pt"));
}

// ---------------------------------------------------------------- pages and title

void TfrmOptions::setTitle(const QString &title)
{
    AdvPanelCaption->setText(QStringLiteral("<P align=\"center\">") + title + QStringLiteral("</P>"));
}

// Returns the caption with the paragraph tags setTitle put around it, so it does not compare equal
// to the plain result of pageTitle.
QString TfrmOptions::titleMarkup() const
{
    return AdvPanelCaption->text();
}

// The services title depends on the tab that is current at the time of the call, so it has to be
// built again after a tab change, which OfficePagerChanging does. A number outside the five pages
// gives an empty string.
QString TfrmOptions::pageTitle(int page) const
{
    switch (page) {
    case PageGeneral:
        return T(25, "General Preferences");
    case PageGrids:
        return T(50, "String Grids Options");
    case PageColors:
        return T(95, "Grid Colors");
    case PageFonts:
        return T(125, "Fonts");
    case PageServices:
        return T(140, "Services") + QStringLiteral(" - ") + OfficePager->tabText(OfficePager->currentIndex());
    default:
        return QString();
    }
}

// Switches the page and its title together but does not move the list's selection; a click in the
// list arrives here through ListViewChanging. The range check also catches -1, which the list
// sends when no row is current.
void TfrmOptions::showPage(int page)
{
    if (page < 0 || page >= pages->count())
        return;
    pages->setCurrentIndex(page);
    setTitle(pageTitle(page));
}

// Sets the title directly because selecting row 0 may not do it: the list emits nothing if that
// row is already current, and ListViewChanging ignores changes while the window is hidden.
void TfrmOptions::prepareFirstPage()
{
    setTitle(pageTitle(PageGeneral));
    ListView->setCurrentRow(0);
}

void TfrmOptions::ListViewChanging(int index)
{
    // Row changes made by code while the window is hidden leave the page and the title alone.
    if (!isVisible())
        return;
    showPage(index);
}

// Builds the same form of title as pageTitle does for the services page, so a change to one has to
// be made in the other too.
void TfrmOptions::OfficePagerChanging(int index)
{
    setTitle(T(140, "Services") + QStringLiteral(" - ") + OfficePager->tabText(index));
}

// Hiding keeps the window and the state of its controls. Nothing is saved here; the full save is
// in saveSettingsAtClose.
void TfrmOptions::btnCloseClick()
{
    hide();
}

// If the mark differs from the box, setChecked fires toggled and the matching click handler runs,
// which enables or disables the swatches and writes the same value back to the menu. That write
// changes nothing, so the two do not call each other in a circle. Without the tool window the box
// keeps its state.
void TfrmOptions::showEvent(QShowEvent *event)
{
    // The two highlighting boxes follow the tool windows' menu marks.
    if (auto *m = FindWindowChild<QAction>(QStringLiteral("frmTagFName"), QStringLiteral("mShowColor")))
        chTagFnColorHighlighting->setChecked(m->isChecked());
    if (auto *m = FindWindowChild<QAction>(QStringLiteral("frmTagEdit"), QStringLiteral("mColorHighlight")))
        chTEHighLighting->setChecked(m->isChecked());
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------- services

void TfrmOptions::setHighlightingGroup(bool on, const QList<QWidget *> &labels, const QList<ColorSwatch *> &swatchList)
{
    for (QWidget *w : labels)
        w->setEnabled(on);
    for (ColorSwatch *s : swatchList) {
        s->setEnabled(on);
        s->setPenColor(on ? TColors::clBlack : TColors::clInactiveCaptionText);
    }
}

void TfrmOptions::chTagFnColorHighlightingClick()
{
    const bool on = chTagFnColorHighlighting->isChecked();
    // setChecked on an action emits toggled but not triggered, so code attached to the menu item's
    // triggered signal does not run from here.
    if (auto *m = FindWindowChild<QAction>(QStringLiteral("frmTagFName"), QStringLiteral("mShowColor")))
        m->setChecked(on);
    // The same option has a second control in that window, a check box, which must show the same
    // state as the menu mark and the box here.
    if (auto *b = FindWindowChild<QCheckBox>(QStringLiteral("frmTagFName"), QStringLiteral("cbShowColor")))
        b->setChecked(on);
    setHighlightingGroup(on, {gbTagFnLblCSuccess, gbTagFnCheckError}, {shTagFnSuccess, shTagFnError});
}

// Carries the box's state to the tag editor's menu mark, then to the nine labels and nine
// swatches. showEvent goes the other way, from the mark to the box.
void TfrmOptions::chTEHighLightingClick()
{
    const bool on = chTEHighLighting->isChecked();
    if (auto *m = FindWindowChild<QAction>(QStringLiteral("frmTagEdit"), QStringLiteral("mColorHighlight")))
        m->setChecked(on);
    setHighlightingGroup(
        on,
        {lblTEID3v1, lblTEID3v2, lblTEID3v1v2, lblTEWma, lblTEApe, lblTEOgg, lblTEFlac, lblTENoTagsNotFound, Label1},
        {shTEID3v1, shTEID3v2, shTEID3v1v2, shTEWma, shTEApe, shTEOgg, shTEFlac, shTEMP4, shTENoTagsNotFound});
}

// Opens the dialog with the current path as its starting point. Cancelling returns an empty name
// and keeps the old path; a chosen file is put into the edit without a check of what it is.
void TfrmOptions::browsePlayer(QLineEdit *edit)
{
    const QString file = Dialogs::getOpenFileName(this, QString(), edit->text(), QStringLiteral("All Files (*)"));
    if (!file.isEmpty())
        edit->setText(file);
}

void TfrmOptions::btnWinAmpBrowseClick()
{
    browsePlayer(edWinAmp);
}
void TfrmOptions::btnWMPBrowseClick()
{
    browsePlayer(edWMP);
}
void TfrmOptions::btnAIMPBrowseClick()
{
    browsePlayer(edAIMP);
}

// Runs after a user's choice or a call from the Language menu. It applies the chosen language
// file, or reports it missing, and checks the menu item. The steps after that, toolbar captions,
// hook and list reload, run in either case and also when there are no language files.
void TfrmOptions::cbLanguagesChange()
{
    const QString main = QStringLiteral("frmMain");
    // Without language files (only "English" offered) there is nothing to switch to.
    QAction *englishOnly = qobject_cast<QAction *>(FindControl(main, QStringLiteral("mEnglishDef")));
    // The "English" only entry is shown when there are no files, so a hidden entry means that
    // files were found. If the entry itself does not exist, the list of language names decides.
    const bool filesFound = englishOnly ? !englishOnly->isVisible() : !LanguageNames.isEmpty();
    if (filesFound) {
        // With no current entry the name is empty, and the path made from it still has to pass the
        // isFile test before it is applied.
        const QString name = cbLanguages->currentIndex() >= 0 ? cbLanguages->currentText() : QString();
        const QString path = LanguageFilePath(name);
        if (QFileInfo(path).isFile()) {
            ApplyLanguage(path);
            // If the window is visible and another row was current, this goes through
            // ListViewChanging, which shows the first page and builds its title in the new
            // language.
            ListView->setCurrentRow(0);
        } else {
            Dialogs::messageBox(T(200, "Language file not found:\n") + path, Dialogs::Icon::Error, Dialogs::Ok, 0,
                                this);
        }
        // The check follows the chosen language, whichever slot (or place beyond the slots) it has.
        if (QAction *item = FindLanguageMenuItem(FindWindowChild<QMenu>(main, QStringLiteral("mLanguage")), name))
            item->setChecked(true);
    }
    // The toolbar captions are laid out again in their mode.
    for (const char *mode : {"pToolBarSelTextRight", "pToolBarShowText"}) {
        // Triggers the first mode found checked and stops, so at most one of the two runs. A
        // control that cannot be found counts as not checked.
        if (ControlChecked(main, QString::fromLatin1(mode)).value_or(false)) {
            if (auto *a = qobject_cast<QAction *>(FindControl(main, QString::fromLatin1(mode))))
                a->trigger();
            break;
        }
    }
    // The hook is optional and an empty one is skipped. It runs after the texts were applied and
    // before the language-dependent lists are reloaded.
    if (SettingsLoaderHooks().languageSwitched)
        SettingsLoaderHooks().languageSwitched();
    ReloadLanguageDependentLists();
}

// Recent files are reachable in two places, the menu and the arrow beside the Open button.
// MenuButtonPopup gives the button a separate arrow part; DelayedPopup removes it and opens a menu
// only when the button is held down.
void TfrmOptions::cbSaveRecentClick()
{
    const bool on = cbSaveRecent->isChecked();
    SetControlVisible(QStringLiteral("frmMain"), QStringLiteral("mRecent"), on);
    if (auto *b = FindWindowChild<QToolButton>(QStringLiteral("frmMain"), QStringLiteral("tbOpen")))
        b->setPopupMode(on ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void TfrmOptions::cbAssociateFilesClick()
{
    // The box also changes when code sets it, and such a change while the window is hidden must
    // not register or remove the file association.
    if (!isVisible())
        return;
    if (cbAssociateFiles->isChecked())
        RegisterCatalogAssociation();
    else
        RemoveCatalogAssociation();
}

// Stores the position and not the text, so the value does not depend on the language, but
// reordering a list's entries would change its meaning. A list without a choice stores -1. Without
// an open store the call does nothing.
void TfrmOptions::writeListIndex(const char *section, const char *name, QComboBox *list)
{
    if (!SettingsIni)
        return;
    // The handlers calling this are run from Qt signals, and an exception must not pass through
    // Qt's event handling, so whatever the store throws stops here.
    try {
        SettingsIni->WriteInteger(QString::fromLatin1(section), QString::fromLatin1(name), list->currentIndex());
    } catch (...) {
        // An option that cannot be stored now is written again at close.
    }
}

// Has no grid signal, unlike the list handlers below, because it concerns the program's start and
// not a grid.
void TfrmOptions::cbAtTheStartChange()
{
    writeListIndex("General", "OnStartup", cbAtTheStart);
}
// The signal comes before the write, so directly connected receivers act on the new choice even if
// it cannot be stored. The seven list handlers that follow use the same order.
void TfrmOptions::cbGridMouseClickChange()
{
    Q_EMIT gridOptionListChanged(cbGridMouseClick);
    writeListIndex("Grids", "DblClick", cbGridMouseClick);
}
void TfrmOptions::cbGridKeyPressChange()
{
    Q_EMIT gridOptionListChanged(cbGridKeyPress);
    writeListIndex("Grids", "EnterKeyPress", cbGridKeyPress);
}
// The stored key differs from the control's name: cbCells is kept as BitmapCells in the Colors
// section. Renaming the key would leave earlier stored choices unread.
void TfrmOptions::cbCellsChange()
{
    Q_EMIT gridOptionListChanged(cbCells);
    writeListIndex("Colors", "BitmapCells", cbCells);
}
void TfrmOptions::cbDisplayChange()
{
    Q_EMIT gridOptionListChanged(cbDisplay);
    writeListIndex("Colors", "BitmapDisplay", cbDisplay);
}
void TfrmOptions::cbScrollBarsChange()
{
    Q_EMIT gridOptionListChanged(cbScrollBars);
    writeListIndex("Grids", "ScrollBars", cbScrollBars);
}
// Here too the key, HomeEndKey, is not the control's name, and the entry's position, 0 or 1, is
// the stored value.
void TfrmOptions::cbHomeEndKeyNavChange()
{
    Q_EMIT gridOptionListChanged(cbHomeEndKeyNav);
    writeListIndex("Grids", "HomeEndKey", cbHomeEndKeyNav);
}
void TfrmOptions::cbScrollHintsChange()
{
    Q_EMIT gridOptionListChanged(cbScrollHints);
    writeListIndex("Grids", "ScrollHints", cbScrollHints);
}
void TfrmOptions::cbLookChange()
{
    Q_EMIT gridOptionListChanged(cbLook);
    writeListIndex("Grids", "Look", cbLook);
}

// A folder of its own is needed only while the box is cleared, so the three controls are enabled
// in the opposite sense to the check mark. The text in the edit is kept while it is disabled.
void TfrmOptions::cbOutputSameAsSourceClick()
{
    const bool own = !cbOutputSameAsSource->isChecked();
    for (QWidget *w : QList<QWidget *> {lblOutputFolder, edConvertOutputPath, gbtnOutConv})
        w->setEnabled(own);
}

// An empty result means the dialog was cancelled, and the old folder stays.
void TfrmOptions::gbtnOutConvClick()
{
    const QString folder = Dialogs::getExistingDirectory(this, QString(), edConvertOutputPath->text());
    if (!folder.isEmpty())
        edConvertOutputPath->setText(folder);
}

// ---------------------------------------------------------------- swatches and fonts

void TfrmOptions::shGridSelColorMouseUp(ColorSwatch *swatch)
{
    QColor c = swatch->color();
    if (Dialogs::getColor(this, c))
        swatch->setBrushColor(TColors::fromQColor(c));
    // The two font swatches also colour their sample text. The fontColor property keeps the
    // swatch's own number next to the palette, because lblAcColFontClick reads it back to set the
    // swatch.
    if (swatch == shGridCellsFont || swatch == shGridFixedCellsFont) {
        QLabel *sample = swatch == shGridCellsFont ? lblGridCellsFont : lblGridFixedFont;
        QPalette pal = sample->palette();
        pal.setColor(QPalette::WindowText, swatch->color());
        sample->setPalette(pal);
        sample->setProperty("fontColor", swatch->brushColor());
    }
    Q_EMIT swatchColorApplied(swatch);
}

// Lets the user change a sample's font; on Cancel the font and caption stay. The signal is sent in
// both cases, with the sample carrying the font now in force.
void TfrmOptions::lblAcColFontClick(QLabel *sample)
{
    QFont f = sample->font();
    if (Dialogs::getFont(this, f)) {
        sample->setFont(f);
        setFontSampleCaption(sample);
    }
    // A sample other than the cells one is taken as the fixed cells sample. Without a fontColor
    // property no colour has been put on the sample, so the swatch goes to black, its start value.
    ColorSwatch *swatch = sample == lblGridCellsFont ? shGridCellsFont : shGridFixedCellsFont;
    swatch->setBrushColor(sample->property("fontColor").isValid() ? sample->property("fontColor").toInt()
                                                                  : TColors::clBlack);
    Q_EMIT sampleFontApplied(sample);
}

// The save comes first and the notice about the store second, so the message can speak about the
// state after this last write.
void TfrmOptions::saveSettingsAtClose()
{
    SaveAllSettings();
    // The windows are closing: the message stands on its own.
    TellUnsavedSettingsStore(RegistryStore::instance(), nullptr);
}

bool TfrmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to the release of any mouse button on one of the two samples. The comparison with
    // both members is also what makes the cast to QLabel valid. Returning true ends the event
    // here, and other events go on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && (watched == lblGridCellsFont || watched == lblGridFixedFont)) {
        lblAcColFontClick(static_cast<QLabel *>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
