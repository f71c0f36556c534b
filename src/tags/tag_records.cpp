/*
 * Holds each thread's pair of current-file records and the helpers that reset, fill and tidy them.
 * ClearTagRecord resets only the tag record, while FillHeaderInfo overwrites every stream field.
 * CleanTagRecordSpaces works in place, so it must run after the fields are filled and on the same
 * thread. The two rating conversions touch no record.
 */
#include "tags/tag_records.h"

#include "tags/tag_options.h"

#include <cmath>

thread_local StructTags CurrentTags;
thread_local StructHeaderInfo CurrentHeaderInfo;

void ClearTagRecord()
{
    StructTags &t = CurrentTags;
    for (QString *s :
         {&t.Artist, &t.Title, &t.Album, &t.Year, &t.Track, &t.Genre, &t.Comment, &t.Composer, &t.OrigArtist,
          &t.Copyright, &t.URL, &t.EncodedBy, &t.Lyrics, &t.Pictures, &t.PictureComments, &t.Rating})
        s->clear();
    t.RatingStars = 0;
    t.BPM = QStringLiteral("0");
    t.HasTag = 1;
}

void FillHeaderInfo(int bitrate, int sampleRate, double durationSeconds, qint64 fileSizeBytes)
{
    StructHeaderInfo &h = CurrentHeaderInfo;
    h.SizeMB = 0.0f;
    h.Bitrate = QString::number(bitrate);
    h.SampleRate = QString::number(sampleRate);
    // Converting NaN or infinity to qint64 is undefined, so such a time counts as 0 and shows as
    // "0:00".
    if (!std::isfinite(durationSeconds))
        durationSeconds = 0.0;
    // Round to whole seconds, a half going to the even neighbour.
    double d = std::nearbyint(durationSeconds); // default rounding mode: to nearest, ties to even
    if (d < 0)
        d = -d;
    const qint64 total = qint64(d);
    const qint64 m = total / 60;
    // 125.5 seconds round to 126, so m is 2 and s is 6, shown as "2:06".
    const qint64 s = total - 60 * m;
    h.Duration = QString::number(m) + QLatin1Char(':') + (s < 10 ? QStringLiteral("0") : QString())
                 + QString::number(s);
    h.DurationSec = qint32(total);
    h.SizeMB = float(fileSizeBytes) * 9.5367431640625e-07f;
}

QString CollapseSpaces(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    QString out;
    out.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text.at(i);
        // Only repeated spaces are dropped; tabs and line breaks inside the text stay, which keeps
        // the lines of Lyrics apart.
        if (c == QLatin1Char(' ') && !out.isEmpty() && out.back() == QLatin1Char(' '))
            continue;
        out.append(c);
    }
    return out;
}

void CleanTagRecordSpaces()
{
    if (!TagOptions::TrimSpacesDuringScan())
        return;
    StructTags &t = CurrentTags;
    for (QString *s : {&t.Artist, &t.Title, &t.Album, &t.Year, &t.Track, &t.Genre, &t.Comment, &t.Composer,
                       &t.OrigArtist, &t.Copyright, &t.URL, &t.EncodedBy, &t.Lyrics, &t.PictureComments})
        *s = CollapseSpaces(*s);
}

int RatingValueToStars(int value)
{
    if (value <= 0 || value > 255)
        return 0;
    // Rounds to the nearest star: 24 gives 0, 25 gives 1, and 229 to 255 give 5.
    return (value + 26) / 51;
}

int StarsToRatingValue(int stars)
{
    if (stars < 0)
        stars = 0;
    if (stars > 5)
        stars = 5;
    // Three stars give 154, which reads back as 3; a sixth step of 1 at five stars would pass 255.
    return stars * 51 + (stars < 5 ? 1 : 0);
}
