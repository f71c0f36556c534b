#include "shell/check_list_popup.h"

#include "shell/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>

namespace {

struct CheckListGroup {
    int tag;
    const char *window;
    QList<const char *> boxes;
};

const QList<CheckListGroup> &groups()
{
    static const QList<const char *> formats = {"cbMp3", "cbOgg", "cbWma", "cbApe", "cbFla", "cbWav",
                                                "cbSpx", "cbTta", "cbAac", "cbMpc", "cbAc3", "cbWv"};
    static const QList<CheckListGroup> table = {
        {0, "frmNewCatalog", formats},
        {2,
         "frmFind",
         {"cbFileName", "cbArtist", "cbSongName", "cbAlbum", "cbComment", "cbSongText", "cbUserField", "cbComposer",
          "cbURL", "cbOrigArtist", "cbCopyright", "cbCoded", "cbPicComment", "cbImage"}},
        {3, "frmAddItems", formats},
        {5,
         "frmDupFinder",
         {"cbArtist", "cbTitle", "cbAlbum", "cbYear", "cbGenre", "cbBitrate", "cbFreq", "cbDuration", "cbFileName",
          "cbFileSize"}},
    };
    return table;
}

QWidget *topLevelNamed(const char *name)
{
    const QString wanted = QString::fromLatin1(name);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted)
            return w;
    return nullptr;
}

} // namespace

QList<QCheckBox *> CheckListBoxes(int tag)
{
    QList<QCheckBox *> result;
    for (const CheckListGroup &g : groups()) {
        if (g.tag != tag)
            continue;
        QWidget *window = topLevelNamed(g.window);
        if (!window)
            return result;
        for (const char *name : g.boxes)
            if (auto *box = window->findChild<QCheckBox *>(QString::fromLatin1(name)))
                result << box;
    }
    return result;
}

QListWidget *CheckListItems(int tag)
{
    if (tag != 1)
        return nullptr;
    QWidget *window = topLevelNamed("frmColumns");
    return window ? window->findChild<QListWidget *>(QStringLiteral("clb")) : nullptr;
}

void ApplyCheckListAction(int tag, CheckListAction action)
{
    // The column list's items change without notice to the window.
    if (QListWidget *list = CheckListItems(tag)) {
        const QSignalBlocker quiet(list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            const bool on = action == CheckListAction::Invert ? item->checkState() != Qt::Checked
                                                              : action == CheckListAction::CheckAll;
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
        return;
    }
    for (QCheckBox *box : CheckListBoxes(tag)) {
        const bool on = action == CheckListAction::Invert ? !box->isChecked() : action == CheckListAction::CheckAll;
        if (box->isChecked() != on) {
            // A program change of a box runs its click handler, as a user's click would.
            box->setChecked(on);
            Q_EMIT box->clicked(on);
        }
    }
}

void AttachCheckListPopup(QWidget *group, int tag)
{
    if (!group)
        return;
    group->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(group, &QWidget::customContextMenuRequested, group, [tag] {
        if (!frmMain || !frmMain->AdvPMCheckBoxes)
            return;
        frmMain->AdvPMCheckBoxes->setProperty("Tag", tag);
        frmMain->AdvPMCheckBoxes->popup(QCursor::pos());
    });
}

void AttachCheckListPopupsToWindows()
{
    struct Group {
        int tag;
        const char *window;
        const char *group;
    };
    static const Group table[] = {
        {1, "frmColumns", "clb"}, {2, "frmFind", "AdvGroupBoxFindIn"}, {5, "frmDupFinder", "AdvGroupBox"}};
    for (const Group &g : table)
        if (QWidget *window = topLevelNamed(g.window))
            AttachCheckListPopup(window->findChild<QWidget *>(QString::fromLatin1(g.group)), g.tag);
}
