#pragma once

// The web page export: a style block with one class per distinct cell look (numbered by first use),
// then a table with the header row and the data rows of the grid's shown columns. Cell texts are
// escapes ("&", "<", ">" and the double quote), line breaks become "<br>" before their LF; an empty
// cell (a data cell of spaces too) is "&nbsp;". A cell with an image of the image list (the rating
// stars) gets the image written as a JPEG file "images/imgN.jpg" beside the page and an <img> tag
// with the file's URL before its text. Every line ends with CR LF.

#include "formats/progress_part.h"
#include "platform/fileops.h"
#include "platform/grid_cell_look.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

class StringGrid;

struct HtmlDocument {
    QString text;                 // the page
    QVector<QByteArray> pictures; // each picture used, encoded once as JPEG
    QVector<int> images;          // images/img0.jpg, img1.jpg ... in order: the index of its picture
};

// The page for a grid; imageFolder is the folder the page is written to (the image URLs point into
// its "images" folder). images: the grid's image list by index.
HtmlDocument BuildHtmlDocument(const StringGrid &grid, const GridCellLookFn &look, const QVector<QImage> &images,
                               const QString &imageFolder);

// Writes the page as UTF-8 with its byte-order mark, and its pictures into the "images" folder
// beside it (made when missing, with the page's folder and those above it, only when there are
// pictures). Failures carry "Cannot create " and the folder, or the system's reason. The looks, the
// rows and the pictures are told to progress. A failure or a Cancel at any point leaves the page, the
// pictures and the folders as they were: no picture, link or folder of this export stays.
FileResult SaveToHTML(const StringGrid &grid, const QString &path, const GridCellLookFn &look,
                      const QVector<QImage> &images, const ProgressPart &progress = {});
