#pragma once

// Ratings written into the tags of catalog files, and the Rating cells of their catalog rows.

#include "tags/tag_write_result.h"

#include <QString>
#include <QStringList>

#include <functional>

class JobRunner;
class StringGrid;

// The Rating cell for a stored value: empty below 2, else CR LF and the number of stars.
QString RatingCellText(int value);

// Writes value into the file's tag (MP3 and Ogg only, nothing else changes) and, when it was
// written and row is a row of sg, that row's Rating cell in sg and the matching row of sgtmp
// (through the row map while a group is shown; a map entry outside sgtmp is skipped), with the
// row's star picture when the Rating column is shown.
TagWriteResult SetFileRating(const QString &path, int value, int stars, int row);

// Around the write of a file the built-in or an external player may be playing: stop it before,
// resume it after (hooks given by the player; empty ones do nothing).
struct RatingPlaybackHooks {
    std::function<void(const QString &path)> suspend;
    std::function<void()> resume;
};
RatingPlaybackHooks &ratingPlaybackHooks();

// What the rating job did: the rows it was to rate (an MP3 or Ogg file by its name), the files it
// wrote, and whether Cancel stopped it with rows left.
struct RatingJobCount {
    int total = 0;
    int written = 0;
    bool cancelled = false;
};

// The rating job: every selected catalog row (sg's selection, top to bottom) whose file is an MP3
// or Ogg file gets the stars of ProcessParam.StartRow; other files are passed over untouched.
// Cancel stops after the row in hand. Returns the files whose write failed, with the reason; count,
// when given, takes what it did.
QStringList RunRatingJob(JobRunner &runner, int top, int bottom, int stars, RatingJobCount *count = nullptr);

// Rates the selected catalog rows through the rating job with the progress window; afterwards
// the catalog counts as changed, and the files that could not be written are listed in one
// message.
void ApplyRatingToSelection(int stars);

// Registers the rating job with the runner.
void RegisterRatingJob(JobRunner &runner);
