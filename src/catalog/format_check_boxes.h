#pragma once

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QWidget;

// The twelve audio-type check boxes of the windows that scan folders, in the order of the format
// flags: mp3, ogg, wma, ape, fla, wav, spx, tta, aac, mpc, ac3, wv.
struct FormatCheckBoxes {
    QCheckBox *cbMp3 = nullptr;
    QCheckBox *cbOgg = nullptr;
    QCheckBox *cbWma = nullptr;
    QCheckBox *cbApe = nullptr;
    QCheckBox *cbFla = nullptr;
    QCheckBox *cbWav = nullptr;
    QCheckBox *cbSpx = nullptr;
    QCheckBox *cbTta = nullptr;
    QCheckBox *cbAac = nullptr;
    QCheckBox *cbMpc = nullptr;
    QCheckBox *cbAc3 = nullptr;
    QCheckBox *cbWv = nullptr;

    std::array<QCheckBox *, 12> all() const
    {
        return {cbMp3, cbOgg, cbWma, cbApe, cbFla, cbWav, cbSpx, cbTta, cbAac, cbMpc, cbAc3, cbWv};
    }
};

// Creates the twelve boxes in a grid inside the group box; all ticked, or only MP3.
FormatCheckBoxes CreateFormatCheckBoxes(QGroupBox *group, bool allChecked);

// Makes the group box "gbFormats" of a scanning window with its boxes in two columns of six, each with
// the window's caption for its type (captions in the order of all()); a right click in the group
// calls onContextMenu.
QGroupBox *CreateFormatGroup(QWidget *parent, FormatCheckBoxes &boxes, bool allChecked, const char *const captions[],
                             std::function<void()> onContextMenu);
