#include "views/find_window.h"

#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "platform/line_box.h"
#include "platform/pump_clock.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_sort.h"
#include "shell/main_window.h"
#include "platform/menu_builder.h"
#include "platform/out_of_memory.h"
#include "tageditor/tag_editor_window.h"
#include "views/explorer_page.h"
#include "views/find_search.h"
#include "views/widget_name.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TfrmFind *frmFind = nullptr;

namespace {

// One turn of the message queue while a search runs: the windows repaint, but
// no input arrives, so nothing can change the catalog or start a second search
// meanwhile.
void pumpOnce()
{
    InputHold::letEventsThrough();
}

const int DesignWidths[] = {120, 120, 120, 35, 40, 90, 100, 237};

} // namespace

TfrmFind::TfrmFind(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);
    setMinimumSize(535, 390);

    auto *root = new QVBoxLayout(this);
    Panel = named(new QFrame(this), "Panel");
    root->addWidget(Panel);
    auto *top = new QHBoxLayout(Panel);
    top->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QVBoxLayout;
    top->addLayout(fields, 1);

    AdvGroupBoxFind = named(new QGroupBox(QStringLiteral("Find:"), Panel), "AdvGroupBoxFind");
    fields->addWidget(AdvGroupBoxFind);
    auto *findLayout = new QGridLayout(AdvGroupBoxFind);
    ComboBox = named(new QComboBox(AdvGroupBoxFind), "ComboBox");
    ComboBox->setEditable(true);
    ComboBox->setInsertPolicy(QComboBox::NoInsert);
    ComboBox->setMaxVisibleItems(12);
    ComboBox->setDuplicatesEnabled(true);
    TakeWholeTexts(ComboBox->lineEdit());
    findLayout->addWidget(ComboBox, 0, 0, 1, 2);
    cbWholeWords = named(new QCheckBox(QStringLiteral("Whole Word"), AdvGroupBoxFind), "cbWholeWords");
    cbCaseSens = named(new QCheckBox(QStringLiteral("Match Case"), AdvGroupBoxFind), "cbCaseSens");
    findLayout->addWidget(cbWholeWords, 1, 0);
    findLayout->addWidget(cbCaseSens, 1, 1);

    AdvGroupBoxFindIn = named(new QGroupBox(QStringLiteral("Find in:"), Panel), "AdvGroupBoxFindIn");
    fields->addWidget(AdvGroupBoxFindIn);
    auto *inLayout = new QGridLayout(AdvGroupBoxFindIn);
    QCheckBox **boxes[] = {&cbFileName, &cbArtist, &cbSongName,  &cbAlbum,    &cbComment,    &cbOrigArtist, &cbComposer,
                           &cbURL,      &cbCoded,  &cbCopyright, &cbSongText, &cbPicComment, &cbUserField,  &cbImage};
    const auto &columns = FindColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(columns[i].caption), AdvGroupBoxFindIn);
        box->setObjectName(QString::fromLatin1(columns[i].box));
        box->setChecked(columns[i].defaultOn);
        *boxes[i] = box;
        inLayout->addWidget(box, int(i) / 4, int(i) % 4);
    }

    auto *buttons = new QVBoxLayout;
    top->addLayout(buttons);
    btnFind = named(new QPushButton(QStringLiteral("Find"), Panel), "btnFind");
    btnShow = named(new QPushButton(QStringLiteral("Show"), Panel), "btnShow");
    btnClose = named(new QPushButton(QStringLiteral("Close"), Panel), "btnClose");
    for (QPushButton *b : {btnFind, btnShow, btnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    sg = named(new StringGridView(this), "sg");
    root->addWidget(sg, 1);
    StringGrid &grid = *sg->grid();
    grid.setColCount(FindResultCol::Shown);
    for (int c = 0; c < FindResultCol::Shown; ++c)
        grid.setColWidth(c, DesignWidths[c]);
    grid.setRowCount(2);
    sg->verticalHeader()->setDefaultSectionSize(18);
    sg->verticalHeader()->hide();
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->horizontalHeader()->setSectionsClickable(true);
    sg->horizontalHeader()->setSortIndicatorShown(true);
    sg->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    InstallRightClickSelect(sg);

    AdvStatusBar = named(new QStatusBar(this), "AdvStatusBar");
    AdvStatusBar->setSizeGripEnabled(true);
    const int widths[] = {150, 98};
    for (int i = 0; i < 2; ++i) {
        StatusPanels[i] = new QLabel(AdvStatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("AdvStatusBarPanel%1").arg(i));
        if (i == 0)
            StatusPanels[i]->setFixedWidth(widths[i]);
        else
            StatusPanels[i]->setMinimumWidth(widths[i]);
        AdvStatusBar->addWidget(StatusPanels[i], i);
    }
    root->addWidget(AdvStatusBar);

    AdvPopupMenuSg = MakePopupMenu(this, "AdvPopupMenuSg");
    pShowinCatalog = AddMenuItem(AdvPopupMenuSg, "pShowinCatalog", QStringLiteral("Show in Catalog"));
    pExplore = AddMenuItem(AdvPopupMenuSg, "pExplore", QStringLiteral("Explore"));
    AdvPopupMenuSg->addSeparator();
    pTagEdit = AddMenuItem(AdvPopupMenuSg, "pTagEdit", QStringLiteral("ID3-Tags Editor..."));
    AdvPopupMenuSg->addSeparator();
    players = AddPlayerSubmenus(AdvPopupMenuSg);

    connect(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
    connect(btnShow, &QPushButton::clicked, this, [this] { btnShowClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { hide(); });
    connect(pShowinCatalog, &QAction::triggered, this, [this] { btnShowClick(); });
    connect(pExplore, &QAction::triggered, this, [this] { pExploreClick(); });
    connect(pTagEdit, &QAction::triggered, this, [this] { pTagEditClick(); });
    players.connectTo(this, [this](PlayerCommand command) { playerCommand(command); });
    InstallGridPopup(sg, AdvPopupMenuSg, [this] { AdvPopupMenuSgPopup(); });
    connect(sg->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { sgSelectCell(); });
    connect(sg, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { sgDblClickCell(sg->gridModel()->gridRow(index.row())); });
    connect(sg->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Sorting whole rows keeps each row's hidden catalog row with it.
        QHeaderView *header = sg->horizontalHeader();
        m_sortOrder = section == m_sortSection && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                    : Qt::AscendingOrder;
        m_sortSection = section;
        const Qt::SortOrder order = m_sortOrder;
        const int column = sg->grid()->columnAtPosition(section);
        if (column >= 0 && FindRun::ResultCount(*sg->grid()) > 1)
            SortCatalogRows(*sg->grid(), column, order);
        header->setSortIndicator(section, order);
    });
    // The search box's context menu is the shared edit menu (attached with the
    // launchers' function once it exists); the column group's check-list menu is
    // opened by the launchers too.
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::Find, this, QStringLiteral("Find"), [this] { ApplyLanguage(); });
    setStatus(0, QString());
}

QList<QCheckBox *> TfrmFind::columnBoxes() const
{
    return {cbFileName, cbArtist, cbSongName,  cbAlbum,    cbComment,    cbOrigArtist, cbComposer,
            cbURL,      cbCoded,  cbCopyright, cbSongText, cbPicComment, cbUserField,  cbImage};
}

void TfrmFind::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, FindTexts());
}

void TfrmFind::setStatus(int panel, const QString &text)
{
    StatusPanels[panel]->setText(text);
}

void TfrmFind::setControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *> {Panel, sg})
        w->setEnabled(on);
}

void TfrmFind::btnFindClick()
{
    if (m_searching)
        return;
    m_searching = true;
    setControlsEnabled(false);

    const QString text = ComboBox->currentText();
    if (!text.isEmpty()) {
        QStringList items;
        for (int i = 0; i < ComboBox->count(); ++i)
            items << ComboBox->itemText(i);
        const QStringList after = FindHistoryAfter(items, text);
        if (after != items) {
            const QSignalBlocker block(ComboBox);
            ComboBox->clear();
            ComboBox->addItems(after);
        }
        ComboBox->setCurrentIndex(0);
    }

    QList<std::pair<int, QCheckBox *>> ticked;
    const QList<QCheckBox *> boxes = columnBoxes();
    const auto &columns = FindColumns();
    for (qsizetype i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            ticked.append({columns[size_t(i)].catalogColumn, boxes[i]});

    TfrmProgress *progress = frmProgress;
    if (progress) {
        progress->ProgressBar->setMaximum(std::max<int>(int(ticked.size()), 1));
        progress->ProgressBar->setValue(0);
        ProcessParam.ProgressJob = ProgressJobCode::Find;
        progress->lblCaption->setText(Lang(QStringLiteral("Strings"), 59, QStringLiteral("Searching, please wait...")));
        progress->setProgressText(QString());
        progress->btnCancel->setEnabled(false);
        progress->show();
        progress->TimerShow->stop(); // nothing for the job runner to run: the window is Find's
    }

    StringGrid &results = *sg->grid();
    QHeaderView *header = sg->horizontalHeader();
    const int sortSectionBefore = m_sortSection, indicatorBefore = header->sortIndicatorSection();
    const Qt::SortOrder orderBefore = header->sortIndicatorOrder();
    const QString statusBefore = StatusPanels[0]->text();
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_sortSection = -1;
    // The list before the search, its header row copied back, is put back when memory runs out; it
    // is freed aside when the search is over.
    StringGrid before;
    const RowsFreedAsideAtEnd freeBefore(before);
    before.exchangeRowsWith(results);
    results.copyRowFrom(before, 0, 0, before.totalColCount());
    FindRun::ResetResults(results);
    setStatus(0, QString());
    static StringGrid emptyCatalog;
    CatalogDocument *doc = TheCatalog();
    const StringGrid &catalog = doc ? doc->sg() : emptyCatalog;
    bool outOfMemory = false;
    try {
        FindRun run(catalog, results, text, cbCaseSens->isChecked(), cbWholeWords->isChecked());
        // A long catalog lets the events through within a column too; open, save, drops and jobs
        // wait.
        const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
        PumpClock clock(PumpClock::First::AfterGap);
        const auto pump = [&clock] {
            if (clock.pumpDue())
                pumpOnce();
        };
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            if (boxes[i]->isChecked()) {
                const QString caption = boxes[i]->text();
                if (progress)
                    progress->setProgressText(caption);
                pumpOnce();
                const int found = run.resultCount();
                if (run.searchColumn(columns[size_t(i)].catalogColumn, caption, pump) != found)
                    setStatus(0, FoundStatusText(run.resultCount()));
                if (progress)
                    progress->ProgressBar->setValue(progress->ProgressBar->value() + 1);
            }
            pumpOnce();
        }
    } catch (...) {
        if (!CaughtOutOfMemory())
            throw;
        // What was found goes aside with the list's place; the list before comes back.
        outOfMemory = true;
        results.exchangeRowsWith(before);
        m_sortSection = sortSectionBefore;
        header->setSortIndicator(indicatorBefore, orderBefore);
        setStatus(0, statusBefore);
    }

    if (progress) {
        progress->CloseProgress();
        progress->btnCancel->setEnabled(true);
        progress->ProgressBar->setMaximum(100);
    }
    if (outOfMemory) {
        m_searching = false;
        setControlsEnabled(true);
        ComboBox->setFocus();
        TellOutOfMemory(MemoryTask::SearchCatalog, QString(), this);
        return;
    }
    if (results.rowCount() < 2)
        results.setRowCount(2);
    setStatus(0, FoundStatusText(FindRun::ResultCount(results)));
    m_searching = false;
    setControlsEnabled(true);
    if (FindRun::ResultCount(results) > 0) {
        sg->setCurrentGridCell(results.columnAtPosition(0), 1);
        sg->setFocus();
    } else {
        ComboBox->setFocus();
    }
    sgSelectCell();
}

QList<int> TfrmFind::selectedRows() const
{
    QList<int> rows;
    const QRect sel = sg->selectionRect();
    if (sel.isNull()) {
        const int r = sg->currentGridRow();
        if (r >= 1)
            rows << r;
        return rows;
    }
    for (int r = std::max(sel.top(), 1); r <= sel.bottom() && r < sg->grid()->rowCount(); ++r)
        rows << r;
    return rows;
}

int TfrmFind::currentRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void TfrmFind::sgSelectCell()
{
    const int row = currentRow();
    setStatus(1, row >= 1 ? sg->grid()->cell(FindResultCol::Path, row) : QString());
}

void TfrmFind::sgDblClickCell(int row)
{
    if (row >= 1)
        btnShowClick();
}

void TfrmFind::btnShowClick()
{
    const int row = currentRow();
    bool ok = false;
    const int catalogRow = row >= 1 ? sg->grid()->cellView(FindResultCol::CatalogRow, row).toInt(&ok) : -1;
    if (ok) {
        // The found file's row now: a catalog sorted or changed since the search is
        // followed by path.
        GotoCatalogRow(CatalogRowNow(catalogRow, sg->grid()->cell(FindResultCol::Path, row)), true, true);
    }
    hide();
}

void TfrmFind::pExploreClick()
{
    const int row = currentRow();
    if (row >= 1)
        ExploreFile(sg->grid()->cell(FindResultCol::Path, row), this);
}

void TfrmFind::pTagEditClick()
{
    if (!frmTagEdit || FindRun::ResultCount(*sg->grid()) == 0)
        return;
    TfrmTagEdit::RunLoadJob(1);
    frmTagEdit->exec();
}

void TfrmFind::playerCommand(PlayerCommand command)
{
    QStringList files;
    for (int r : selectedRows()) {
        const QString path = sg->grid()->cell(FindResultCol::Path, r);
        if (!path.isEmpty())
            files << path;
    }
    const int row = currentRow();
    SendToPlayer(command, files, row >= 1 ? sg->grid()->cell(FindResultCol::Path, row) : QString(), this);
}

void TfrmFind::AdvPopupMenuSgPopup()
{
    const bool results = FindRun::ResultCount(*sg->grid()) > 0;
    pShowinCatalog->setEnabled(results);
    pExplore->setEnabled(results);
    pTagEdit->setEnabled(results && frmTagEdit);
    players.enable(results);
}

void TfrmFind::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        btnFindClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmFind::OpenFind()
{
    if (!frmFind)
        return;
    frmFind->show();
    frmFind->raise();
    frmFind->activateWindow();
    frmFind->ComboBox->setFocus();
    if (QLineEdit *edit = frmFind->ComboBox->lineEdit())
        edit->selectAll();
}
