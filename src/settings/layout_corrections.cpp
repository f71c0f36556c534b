/*
 * Adjusts fonts and sizes of controls that are looked up by window and control name; a name that
 * yields no widget is skipped, so the other corrections still happen.
 */
#include "settings/layout_corrections.h"

#include "settings/setting_binding.h"

#include <QListWidget>
#include <QWidget>

#include <algorithm>

namespace {

void makeBold(const char *window, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (auto *w = qobject_cast<QWidget *>(FindControl(QString::fromLatin1(window), QString::fromLatin1(name)))) {
            // The font is copied, changed and set back, which keeps the caption's family and size.
            QFont f = w->font();
            f.setBold(true);
            w->setFont(f);
        }
    }
}

} // namespace

void ApplyLayoutCorrections()
{
    makeBold("frmTagFName", {"btnPrev", "lblcArtist", "lblcName", "lblcAlbum", "lblcYear", "lblcTrack", "lblcGenre",
                             "lblcComment", "lblcComposer", "lblcOriginal", "lblcCopyright", "lblcURL", "lblcEncoded",
                             "lblcLength", "lblcSize", "lblcBitrate", "lblcFreq", "lblcFName", "lblcFDir"});
    makeBold("frmFNameTag", {"lblcArtist", "lblcName", "lblcAlbum", "lblcYear", "lblcTrack", "lblcGenre", "lblcComment",
                             "lblcComposer", "lblcOriginal", "lblcCopyright", "lblcURL", "lblcCodedby"});
    auto *volBack = qobject_cast<QWidget *>(FindControl(QStringLiteral("frmMain"), QStringLiteral("paVolBack")));
    auto *volFront = qobject_cast<QWidget *>(FindControl(QStringLiteral("frmMain"), QStringLiteral("paVolFront")));
    // The width test keeps the maximum above zero: a background 100 wide allows 97, one 3 wide
    // changes nothing.
    if (volBack && volFront && volBack->width() > 3)
        volFront->setMaximumWidth(volBack->width() - 3);
    // The height is split into 23 rows: 460 gives 20 per row. At 230 the share would be 10, so a
    // 15 pixel font raises it to 17.
    if (auto *clb = qobject_cast<QListWidget *>(FindControl(QStringLiteral("frmColumns"), QStringLiteral("clb")))) {
        // The rows share the list's height, but never get lower than a line of text.
        const int rowHeight = std::max(clb->height() / 23, clb->fontMetrics().height() + 2);
        {
            for (int i = 0; i < clb->count(); ++i)
                clb->item(i)->setSizeHint(QSize(clb->item(i)->sizeHint().width(), rowHeight));
        }
    }
}
