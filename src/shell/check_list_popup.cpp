#include "shell/check_list_popup.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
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
        {2, "frmFind", {"cbFileName", "cbArtist", "cbSongName", "cbAlbum", "cbComment", "cbSongText", "cbUserField",
                        "cbComposer", "cbURL", "cbOrigArtist", "cbCopyright", "cbCoded", "cbPicComment", "cbImage"}},
        {3, "frmAddItems", formats},
        {5, "frmDupFinder", {"cbArtist", "cbTitle", "cbAlbum", "cbYear", "cbGenre", "cbBitrate", "cbFreq",
                             "cbDuration", "cbFileName", "cbFileSize"}},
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

void ApplyCheckListAction(int tag, CheckListAction action)
{
    // Tag 1: the column chooser's check list.
    if (tag == 1) {
        QWidget *window = topLevelNamed("frmColumns");
        auto *clb = window ? window->findChild<QListWidget *>(QStringLiteral("clb")) : nullptr;
        for (int i = 0; clb && i < clb->count(); ++i) {
            QListWidgetItem *item = clb->item(i);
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
