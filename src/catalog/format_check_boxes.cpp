/*
 * Builds the twelve audio-type check boxes from one table, ticks them and lays them out in a group
 * box. CreateFormatGroup starts from the plain grid of CreateFormatCheckBoxes, then changes
 * captions and positions for the scanning windows.
 */
#include "catalog/format_check_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

FormatCheckBoxes CreateFormatCheckBoxes(QGroupBox *group, bool allChecked)
{
    struct Entry {
        // A pointer to member lets one loop fill the named fields of the struct.
        QCheckBox *FormatCheckBoxes::*member;
        const char *name;
        const char *caption;
    };
    static const Entry entries[] = {
        {&FormatCheckBoxes::cbMp3, "cbMp3", "MP3"},  {&FormatCheckBoxes::cbOgg, "cbOgg", "OGG"},
        {&FormatCheckBoxes::cbWma, "cbWma", "WMA"},  {&FormatCheckBoxes::cbApe, "cbApe", "APE"},
        {&FormatCheckBoxes::cbFla, "cbFla", "FLAC"}, {&FormatCheckBoxes::cbWav, "cbWav", "WAV"},
        {&FormatCheckBoxes::cbSpx, "cbSpx", "SPX"},  {&FormatCheckBoxes::cbTta, "cbTta", "TTA"},
        {&FormatCheckBoxes::cbAac, "cbAac", "AAC"},  {&FormatCheckBoxes::cbMpc, "cbMpc", "MPC"},
        {&FormatCheckBoxes::cbAc3, "cbAc3", "AC3"},  {&FormatCheckBoxes::cbWv, "cbWv", "WV"},
    };
    FormatCheckBoxes boxes;
    auto *grid = new QGridLayout(group);
    int i = 0;
    for (const Entry &e : entries) {
        auto *box = new QCheckBox(QString::fromLatin1(e.caption), group);
        box->setObjectName(QString::fromLatin1(e.name));
        // The first entry of the table is MP3, the one box ticked when allChecked is false.
        box->setChecked(allChecked || i == 0);
        // Rows of four: box 5 (WAV) goes to row 1, column 1.
        grid->addWidget(box, i / 4, i % 4);
        boxes.*(e.member) = box;
        ++i;
    }
    return boxes;
}

QGroupBox *CreateFormatGroup(QWidget *parent, FormatCheckBoxes &boxes, bool allChecked, const char *const captions[],
                             std::function<void()> onContextMenu)
{
    auto *group = new QGroupBox(parent);
    group->setObjectName(QStringLiteral("gbFormats"));
    boxes = CreateFormatCheckBoxes(group, allChecked);
    if (auto *grid = qobject_cast<QGridLayout *>(group->layout())) {
        int i = 0;
        for (QCheckBox *box : boxes.all()) {
            box->setText(QString::fromLatin1(captions[i]));
            // Adding a box again moves it within the layout. Columns are filled downwards: box 7
            // (TTA) goes from row 1, column 3 to row 1, column 1. captions must hold twelve texts.
            grid->addWidget(box, i % 6, i / 6);
            ++i;
        }
    }
    // Without this policy the signal connected below is not emitted.
    group->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(group, &QWidget::customContextMenuRequested, group,
                     [onContextMenu = std::move(onContextMenu)] { onContextMenu(); });
    return group;
}
