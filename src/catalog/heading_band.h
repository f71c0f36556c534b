#pragma once

#include <QList>
#include <QStyle>

#include <initializer_list>

class QBoxLayout;
class QLabel;
class QWidget;

// The heading of the Add Items and Update Catalog windows, added to layout: the window's pictures
// (32-pixel standard icons, named as given) on the left, then the bold caption "lblCaption" over the
// line "lblCaptionExt". The texts come from the language.
struct HeadingPicture {
    const char *name;
    QStyle::StandardPixmap icon;
};
struct HeadingBand {
    QList<QLabel *> pictures; // in the order given
    QLabel *caption = nullptr;
    QLabel *captionExt = nullptr;
};
HeadingBand AddHeadingBand(QWidget *window, QBoxLayout *layout, std::initializer_list<HeadingPicture> pictures);
