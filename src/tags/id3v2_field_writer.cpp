/*
 * Edits ID3v2 frames in memory and lets a single commit replace the file. Both writers refuse a
 * path OwnId3v2WriterTakes rejects, open a controller on it, then change, add or delete frame
 * objects. Alongside the edits they record in the controller's write expectation what the new file
 * must hold, which is checked before the replacement. The ID3v1 step joins the same commit as a
 * cut and an append at the end of the file. A request that cannot be met leaves by exception or
 * early return before the commit, and the writers turn Id3v2Error and Unsupported into failure
 * results.
 */
#include "tags/id3v2_field_writer.h"

#include "platform/fileops.h"
#include "tags/ape_trailer.h"
#include "tags/audio_format.h"
#include "tags/field_values.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v1_codec.h"
#include "tags/id3v2_frame_classes.h"
#include "tags/id3v2_terms.h"
#include "tags/tag_field_names.h"
#include "tags/tag_write_check.h"
#include "platform/file_extension.h"
#include "platform/language_text.h"

#include <QFile>
#include <QStringList>

#include <vector>

namespace {

// The frames of one identity, in the order of the tag.
template<class F>
std::vector<F *> framesOf(Id3v2Controller &c, Id3v2FrameID id, bool *foreign = nullptr)
{
    // The pointers go into a list of their own, so callers can delete frames while walking it. A
    // frame with the right id but another class is left out and reported through foreign, which is
    // only ever set to true: the caller must start it at false.
    std::vector<F *> out;
    for (int i = 0; i < c.Frames().Count(); ++i) {
        Id3v2Frame *f = c.Frames()[i];
        if (f->FrameID() != id)
            continue;
        if (auto *typed = dynamic_cast<F *>(f))
            out.push_back(typed);
        else if (foreign)
            *foreign = true;
    }
    return out;
}

// What a write asks that this writer cannot do.
struct Unsupported {
    QString what;
};

// Carries the frame name out to the catch in the public writers. The throw passes over the commit,
// so edits already made in memory never reach the file.
[[noreturn]] void unsupported(const QByteArray &frame)
{
    throw Unsupported {QString::fromLatin1(frame)};
}

// The text of a frame of that identity: the first such frame takes it, the others go; an empty
// value removes them all. Several values come separated by zero characters, as the frame stores
// them.
void setText(Id3v2Controller &c, const QByteArray &name, const QString &value)
{
    const Id3v2FrameID id = ID3LongTextToFrameID(name);
    bool foreign = false;
    std::vector<Id3v2CustomTextFrame *> frames = framesOf<Id3v2CustomTextFrame>(c, id, &foreign);
    // Checked before the first delete: a frame that is not a plain text frame cannot be edited
    // here, and an unknown name has no id to add a frame under.
    if (foreign || id == fiErrorFrame)
        unsupported(name);
    // The start index decides what survives. With three frames, an empty value deletes all three,
    // while a new text deletes the second and third and keeps the first for reuse.
    for (size_t i = value.isEmpty() ? 0 : 1; i < frames.size(); ++i)
        delete frames[i];
    if (value.isEmpty())
        return;
    Id3v2CustomTextFrame *f = frames.empty() ? dynamic_cast<Id3v2CustomTextFrame *>(c.AddFrame(id)) : frames.front();
    if (!f)
        unsupported(name);
    f->SetText(value);
    // The expectation takes the values joined by JoinFieldValues, not the zero-separated form
    // given to the frame.
    ExpectId3v2Text(c.WriteExpectation(), name, JoinFieldValues(value.split(QChar(0))));
}

// The first frame of a kind that carries a description (with an empty description only, when
// asked) takes the value, created when missing (fill sets it); an empty value removes it.
template<class F, class Fill>
void setDescribedFrame(Id3v2Controller &c, Id3v2FrameID id, const QByteArray &name, bool emptyDescriptionOnly,
                       const QString &value, Fill fill)
{
    bool foreign = false;
    F *target = nullptr;
    // framesOf has run through the whole tag before the loop starts, so foreign is complete even
    // though the loop stops at the first match.
    for (F *f : framesOf<F>(c, id, &foreign))
        if (!emptyDescriptionOnly || f->Description().isEmpty()) {
            target = f;
            break;
        }
    if (foreign)
        unsupported(name);
    // Stated before the branch on an empty value, so a removal is expected as an empty text.
    ExpectId3v2Text(c.WriteExpectation(), name, value);
    if (value.isEmpty()) {
        // target may be null here; deleting null does nothing, so removing a missing frame
        // succeeds.
        delete target;
        return;
    }
    const bool created = !target;
    if (created)
        target = dynamic_cast<F *>(c.AddFrame(id));
    if (!target)
        unsupported(name);
    fill(target, created);
}

// The comment or the lyrics.
void setContent(Id3v2Controller &c, Id3v2FrameID id, const QByteArray &name, bool emptyDescriptionOnly,
                const QString &value)
{
    setDescribedFrame<Id3v2ContentFrame>(c, id, name, emptyDescriptionOnly, value,
                                         [&value](Id3v2ContentFrame *f, bool created) {
                                             // Only a new frame gets a language; an existing one
                                             // keeps the language it has.
                                             if (created)
                                                 f->SetLanguage("eng");
                                             f->SetText(value);
                                         });
}

// The link without description.
void setLink(Id3v2Controller &c, const QString &value)
{
    // Links that carry a description are passed over and stay as they are. The URL is set as
    // Latin-1, the encoding ID3v2 prescribes for URL frames.
    setDescribedFrame<Id3v2URLUserFrame>(c, fiWWWUser, "WXXX", true, value,
                                         [&value](Id3v2URLUserFrame *f, bool) { f->SetURL(value.toLatin1()); });
}

// Removes every picture or rewrites descriptions; picture data is not added here. Removal needs
// both the Pictures field selected and an empty list, and then the descriptions are not looked at.
void setPictures(Id3v2Controller &c, const StructTags &t, Mp3Fields fields)
{
    bool foreign = false;
    const std::vector<Id3v2PictureFrame *> pictures = framesOf<Id3v2PictureFrame>(c, fiPicture, &foreign);
    if (foreign)
        unsupported("APIC");
    if (fields.has(Mp3Field::Pictures) && t.Pictures.isEmpty()) {
        for (Id3v2PictureFrame *f : pictures)
            delete f;
        c.WriteExpectation().expectCount("id3v2:APIC", 0, LanguageText("TagWriteCheck", 13, "pictures"));
        return;
    }
    if (!fields.has(Mp3Field::PictureComments))
        return;
    // One line per picture, matched by position in tag order. "Front\r\nBack" on a tag of three
    // pictures sets the first two and leaves the third alone; surplus lines are ignored.
    const QStringList lines = t.PictureComments.split(QStringLiteral("\r\n"));
    for (size_t i = 0; i < pictures.size() && i < size_t(lines.size()); ++i)
        if (pictures[i]->Description() != lines.at(qsizetype(i))) {
            // Only a description that differs is set and allowed to change, so with
            // coOnlyChangedFrames the other pictures are still written back byte for byte.
            pictures[i]->SetDescription(lines.at(qsizetype(i)));
            c.WriteExpectation().allow("id3v2:APIC*");
        }
}

// The ID3v1 step as a change of the file's end, with what it must store.
void setId3v1(Id3v2Controller &c, const QString &path, TAudioTagLibrary::Id3Step step, const StructTags &t,
              Mp3Fields fields)
{
    using Id3Step = TAudioTagLibrary::Id3Step;
    // Returns before anything is set, so the commit gets no end change from this step.
    if (step == Id3Step::Keep)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Id3v2Error(QStringLiteral("Cannot open the file: %1").arg(file.errorString()));
    Id3v1Tag tag;
    bool present = false;
    const auto readAt = [&file](qint64 at, qint64 len) { return file.seek(at) ? file.read(len) : QByteArray(); };
    // Bytes of an APE tag at the end are never taken for an ID3v1 tag.
    if (Id3v1AtEnd(file.size(), readAt))
        present = ParseId3v1(readAt(file.size() - kId3v1Size, kId3v1Size), tag);
    TagFileEndChange end;
    // Without a tag at the end nothing is cut: Remove then changes nothing, and a written tag is
    // simply appended.
    end.Cut = present ? kId3v1Size : 0;
    if (step == Id3Step::Remove) {
        c.WriteExpectation().expectRemoved("id3v1:");
    } else {
        const struct {
            Mp3Field field;
            const char *key;
            QString Id3v1Tag::*member;
            const QString &value;
        } items[] = {
            {Mp3Field::Artist, "artist", &Id3v1Tag::Artist, t.Artist},
            {Mp3Field::Title, "title", &Id3v1Tag::Title, t.Title},
            {Mp3Field::Album, "album", &Id3v1Tag::Album, t.Album},
            {Mp3Field::Year, "year", &Id3v1Tag::Year, t.Year},
            {Mp3Field::Track, "track", &Id3v1Tag::Track, t.Track},
            {Mp3Field::Genre, "genre", &Id3v1Tag::Genre, t.Genre},
            {Mp3Field::Comment, "comment", &Id3v1Tag::Comment, t.Comment},
        };
        // tag starts with the values parsed from the file, so fields not asked for keep them. A
        // genre ID3v1 cannot store is skipped the same way, leaving the old genre and stating no
        // expectation.
        for (const auto &item : items)
            if (fields.has(item.field) && (item.field != Mp3Field::Genre || Id3v1StoresGenre(item.value))) {
                tag.*item.member = item.value;
                ExpectId3v1Text(c.WriteExpectation(), item.key, item.value);
            }
        end.Append = RenderId3v1(tag);
    }
    c.SetFileEndChange(end);
}

// Opens the file's tag with our own controller: every frame read, none changed.
void openOwn(Id3v2Controller &c, const QString &path)
{
    c.SetOptions({coAutoCorrect, coRemoveEmptyFrames, coOnlyChangedFrames});
    c.SetFileName(path);
    c.Open();
}

TagWriteResult notOurs()
{
    return TagWriteResult::failure(
        QStringLiteral("The file is not an MPEG, True Audio or wave file; its ID3v2 tag is not written here"));
}

TagWriteResult unsupportedResult(const Unsupported &u)
{
    return TagWriteResult::failure(QStringLiteral("The field %1 cannot be written by the program's own ID3v2 writer")
                                       .arg(TagFieldName("id3v2:" + u.what.toLatin1())));
}

} // namespace

bool OwnId3v2WriterTakes(const QString &path)
{
    // Content and extension must agree: wave data under an .mp3 name is refused.
    const AudioContent content = DetectAudioContent(path);
    return (content == AudioContent::Mpeg || content == AudioContent::Tta || content == AudioContent::Wav)
           && ContentMatchesExtension(content, LowerExtension(path));
}

bool KeepsStoredDate(const QString &stored, const QString &year)
{
    const QString y = year.trimmed();
    // Every string starts with the empty string, so without the first test clearing the year would
    // count as keeping the date. With "2010-04-03" stored, "2010" keeps it and "2011" does not.
    return !y.isEmpty() && stored.trimmed().startsWith(y);
}

TagWriteResult WriteId3v2PicturesOwn(const QString &path, const Id3v2PictureChange &change)
{
    if (!OwnId3v2WriterTakes(path))
        return notOurs();
    try {
        Id3v2Controller c(QStringLiteral("Id3v2"));
        openOwn(c, path);
        bool foreign = false;
        const std::vector<Id3v2PictureFrame *> pictures = framesOf<Id3v2PictureFrame>(c, fiPicture, &foreign);
        if (foreign)
            unsupported("APIC");
        // All places are checked before the first delete. They count from 1, so with three
        // pictures 1 to 3 pass, and 0 or 4 fails the write.
        for (int place : change.removePlaces)
            if (place < 1 || size_t(place) > pictures.size())
                return TagWriteResult::failure(
                    QStringLiteral("The file holds no picture %1 any more; it was changed since it was read")
                        .arg(place));
        // Place 2 deletes pictures[1]. The list itself keeps its length, so the remaining indexes
        // still match the places.
        for (size_t i = 0; i < pictures.size(); ++i)
            if (change.removeAll || change.removePlaces.contains(int(i) + 1))
                delete pictures[i];
        // pictures still holds the pointers of deleted frames. The check below therefore tests for
        // removal first and reads only the frames that are left.
        if (!change.addData.isEmpty()) {
            // A tag keeps one picture of a type per description: a second one would be dropped.
            for (size_t i = 0; i < pictures.size(); ++i)
                if (!change.removeAll && !change.removePlaces.contains(int(i) + 1)
                    && pictures[i]->PictureType() == ptOther && pictures[i]->Description() == change.addDescription)
                    return TagWriteResult::failure(
                        QStringLiteral("The file holds a picture described '%1' already; its tag keeps one picture per "
                                       "description")
                            .arg(change.addDescription));
            auto *f = dynamic_cast<Id3v2PictureFrame *>(c.AddFrame(fiPicture));
            if (!f)
                unsupported("APIC");
            f->SetMIMEType(change.addMime.toLatin1());
            f->SetPictureType(ptOther);
            f->SetDescription(change.addDescription);
            f->SetData(change.addData);
        }
        c.WriteExpectation().allow("id3v2:APIC*");
        const int added = change.addData.isEmpty() ? 0 : 1;
        // Removing all fixes the final count at 0 or 1. Otherwise the count is relative to the
        // file: two places removed and one picture added gives -1. Each place must be listed once,
        // since the list's size is taken as the number removed.
        if (change.removeAll)
            c.WriteExpectation().expectCount("id3v2:APIC", added, LanguageText("TagWriteCheck", 13, "pictures"));
        else
            c.WriteExpectation().expectCountChange("id3v2:APIC", added - int(change.removePlaces.size()),
                                                   LanguageText("TagWriteCheck", 13, "pictures"));
        return CommitId3v2Changes(c, path);
    } catch (const Id3v2Error &e) {
        return TagWriteResult::failure(e.reason());
    } catch (const Unsupported &u) {
        return unsupportedResult(u);
    }
}

TagWriteResult WriteId3v2FieldsOwn(const QString &path, const StructTags &t, Mp3Fields fields,
                                   TAudioTagLibrary::Id3Step v1Step, const StructTags &v1Values, Mp3Fields v1Fields)
{
    if (!OwnId3v2WriterTakes(path))
        return notOurs();
    try {
        Id3v2Controller c(QStringLiteral("Id3v2"));
        c.SetOptions({coAutoCorrect, coRemoveEmptyFrames, coOnlyChangedFrames});
        c.SetFileName(path);
        c.Open();
        // The version to be written decides which date frame is used below, so it is asked for
        // after Open.
        const bool v24 = c.WriteVersion() == ive2_4;
        const struct {
            Mp3Field field;
            const char *frame;
            const QString &value;
        } texts[] = {
            {Mp3Field::Artist, "TPE1", t.Artist},         {Mp3Field::Title, "TIT2", t.Title},
            {Mp3Field::Album, "TALB", t.Album},           {Mp3Field::Track, "TRCK", t.Track},
            {Mp3Field::Genre, "TCON", t.Genre},           {Mp3Field::Composer, "TCOM", t.Composer},
            {Mp3Field::OrigArtist, "TOPE", t.OrigArtist}, {Mp3Field::Copyright, "TCOP", t.Copyright},
            {Mp3Field::EncodedBy, "TENC", t.EncodedBy},
        };
        for (const auto &item : texts)
            if (fields.has(item.field))
                setText(c, item.frame, item.value);
        // A BPM of "0" means no value and removes the frame.
        if (fields.has(Mp3Field::BPM))
            setText(c, "TBPM", t.BPM == QLatin1String("0") ? QString() : t.BPM);
        // When the stored date already begins with the year, the field is dropped from fields, a
        // copy owned by this call, and the date frame stays unchanged.
        if (fields.has(Mp3Field::Year)) {
            const auto dates = framesOf<Id3v2CustomTextFrame>(c, ID3LongTextToFrameID(v24 ? "TDRC" : "TYER"));
            if (!dates.empty() && KeepsStoredDate(dates.front()->Text(), t.Year))
                fields.remove(Mp3Field::Year);
        }
        // For the older versions "2010-04-03" is cut to "2010" and an empty year removes the
        // frame; "99" or "0000" fails the write.
        if (fields.has(Mp3Field::Year)) {
            // A 2.4 tag holds the recording time; older tags the year (four digits) alone.
            if (v24)
                setText(c, "TDRC", t.Year);
            else if (t.Year.isEmpty() || (t.Year.size() >= 4 && t.Year.left(4).toInt() > 0))
                setText(c, "TYER", t.Year.left(4));
            else
                unsupported("TYER");
        }
        if (fields.has(Mp3Field::Comment))
            setContent(c, fiComment, "COMM", true, t.Comment);
        if (fields.has(Mp3Field::URL))
            setLink(c, t.URL);
        // Unlike the comment, the lyrics take the first frame whatever its description.
        if (fields.has(Mp3Field::Lyrics))
            setContent(c, fiUnsyncedLyrics, "USLT", false, t.Lyrics);
        setPictures(c, t, fields);
        // Must come before the commit, which takes the end change along in the same replacement.
        setId3v1(c, path, v1Step, v1Values, v1Fields);
        return CommitId3v2Changes(c, path);
    } catch (const Id3v2Error &e) {
        return TagWriteResult::failure(e.reason());
    } catch (const Unsupported &u) {
        return unsupportedResult(u);
    }
}
