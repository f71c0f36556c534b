#pragma once

// The star pictures of the rating column (imgListRating): image i shows i + 1 stars of five, so a
// rating cell's image index is its number of stars minus one. The catalog view and the web page
// export show the same pictures.

#include <QImage>
#include <QVector>

QVector<QImage> RatingStarImages();
