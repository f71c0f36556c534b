/*
 * Sets the tag editor's width from positions measured on the live widgets. FitTagEditorLayout
 * gathers the numbers, TagEditorFitWidth decides, and no value leaves the window alone.
 */
#include "tageditor/tag_editor_layout_fit.h"

#include "settings/window_lookup.h"
#include "tageditor/tag_editor_window.h"

#include <QFrame>
#include <QPlainTextEdit>

std::optional<int> TagEditorFitWidth(int logicalDpi, int currentWidth, int textPicLeft, int lyricsWidth, int gap)
{
    if (logicalDpi == 96)
        return std::nullopt;
    // With 500, 300 and a gap of 6 the wanted width is 814. A window 800 wide grows to it, one of
    // 840 shrinks, and one of 830 stays.
    const int wanted = textPicLeft + lyricsWidth + gap + 8;
    if (wanted > currentWidth || wanted < currentWidth - 20)
        return wanted;
    return std::nullopt;
}

void FitTagEditorLayout(int logicalDpi)
{
    if (!frmTagEdit)
        return;
    // Stays 0 when either panel is not found.
    int gap = 0;
    QWidget *options = FindWindowChild<QWidget>(QStringLiteral("frmTagFName"), QStringLiteral("AdvPanelOptions"));
    QWidget *templates = FindWindowChild<QWidget>(QStringLiteral("frmTagFName"), QStringLiteral("AdvPanelTemplates"));
    if (options && templates)
        gap = options->x() - (templates->x() + templates->width());
    const QPoint left = frmTagEdit->PanelTextPic->mapTo(frmTagEdit, QPoint(0, 0));
    if (const auto w = TagEditorFitWidth(logicalDpi, frmTagEdit->width(), left.x(), frmTagEdit->memSongText->width(),
                                         qMax(gap, 0)))
        frmTagEdit->resize(*w, frmTagEdit->height());
    // The anchors of the lyrics and picture controls are the panel's layout.
}
