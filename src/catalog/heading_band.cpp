/*
 * Builds a row of picture labels followed by two stacked caption labels, and returns pointers to
 * them so that the caller can set the texts; the window owns the labels as their parent.
 */
#include "catalog/heading_band.h"

#include <QBoxLayout>
#include <QLabel>

HeadingBand AddHeadingBand(QWidget *window, QBoxLayout *layout, std::initializer_list<HeadingPicture> pictures)
{
    HeadingBand band;
    auto *header = new QHBoxLayout;
    for (const HeadingPicture &p : pictures) {
        auto *picture = new QLabel(window);
        picture->setObjectName(QString::fromLatin1(p.name));
        picture->setPixmap(window->style()->standardIcon(p.icon).pixmap(32, 32));
        header->addWidget(picture);
        band.pictures << picture;
    }
    auto *captions = new QVBoxLayout;
    band.caption = new QLabel(window);
    band.caption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = band.caption->font();
    bold.setBold(true);
    // Scaled from the label's own font, so it follows the user's setting: 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    band.caption->setFont(bold);
    band.captionExt = new QLabel(window);
    band.captionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    captions->addWidget(band.caption);
    captions->addWidget(band.captionExt);
    // The stretch of 1 gives spare width to the captions and keeps the pictures at the left.
    header->addLayout(captions, 1);
    layout->addLayout(header);
    return band;
}
