#pragma once

#include <array>

class QCheckBox;
class QGroupBox;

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
