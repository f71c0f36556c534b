#include "tageditor/editor_panel_state.h"

#include "language/lang_format.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_kinds.h"
#include "tageditor/editor_genres.h"
#include "tags/tag_records.h"

#include <QRegularExpression>

using namespace EditorKinds;

namespace {

const QString kId3v2Caption = QStringLiteral("ID3v2 Tags");

QStringList repeated(const QString &text, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << text;
    return list;
}

QStringList v1FieldsOf(const StringGrid &v1, int row)
{
    return {v1.cell(V1Col::Artist, row), v1.cell(V1Col::Title, row), v1.cell(V1Col::Album, row),
            v1.cell(V1Col::Year, row),   v1.cell(V1Col::Track, row), v1.cell(V1Col::Comment, row)};
}

QStringList v2FieldsOf(const StringGrid &main, int row)
{
    return main.rowCells(row, EditCol::EncodedBy + 1);
}

// ClearEditors(mode, withPictures) as a change of the state.
void clearEditors(EditorPanelState &s, int mode, bool withPictures)
{
    if (mode == 0 || mode == 1) {
        s.v1Fields = repeated(QString(), 6);
        s.v1Genre = QString();
    }
    if (mode == 0 || mode == 2) {
        s.v2Fields = repeated(QString(), EditCol::EncodedBy + 1);
        s.lyrics = QString();
    }
    if (withPictures) {
        s.pictureComment = QString();
        s.pictures = EditorPanelState::Pictures::Clear;
    }
}

void enable(EditorPanelState &s, bool v1, bool v2, bool lyrics, bool pictures)
{
    s.v1Enabled = v1;
    s.v2Enabled = v2;
    s.lyricsEnabled = lyrics;
    s.picturesEnabled = pictures;
}

void captions(EditorPanelState &s, bool v1Box, bool secondBox, const QString &caption)
{
    s.v1BoxEnabled = v1Box;
    s.secondBoxEnabled = secondBox;
    s.caption = caption;
}

// Second panel, lyrics and pictures from the row.
void secondFromRow(EditorPanelState &s, const StringGrid &main, int row)
{
    s.v2Fields = v2FieldsOf(main, row);
    s.lyrics = main.cell(EditCol::Lyrics, row);
    s.pictures = main.isCellEmpty(EditCol::Image, row) ? EditorPanelState::Pictures::Clear
                                                       : EditorPanelState::Pictures::Load;
}

EditorPanelState oneRow(const StringGrid &v1, const StringGrid &main, int r, bool lyricsCommandsShown)
{
    EditorPanelState s;
    const QString kind = r > 0 ? main.cell(EditCol::TagsVersion, r) : QString();
    const QString ext = ExtensionOf(main.cell(EditCol::FileName, r));
    bool restricted = false;
    if (kind == TagKind::ID3v1v2) {
        s.v1Fields = v1FieldsOf(v1, r);
        s.v1Genre = v1.cell(V1Col::Genre, r);
        secondFromRow(s, main, r);
        enable(s, true, true, true, true);
        captions(s, true, true, kId3v2Caption);
        s.v1Checked = true;
        s.secondChecked = true;
    } else if (kind == TagKind::ID3v1) {
        s.v1Fields = v1FieldsOf(v1, r);
        s.v1Genre = v1.cell(V1Col::Genre, r);
        secondFromRow(s, main, r);
        s.v2Fields = repeated(QString(), EditCol::EncodedBy + 1);
        enable(s, true, false, false, false);
        const bool wav = ext == QLatin1String(".wav");
        captions(s, true, !wav, kId3v2Caption);
        s.v1Checked = true;
        s.secondChecked = false;
        restricted = wav;
    } else if (kind == TagKind::ID3v2) {
        clearEditors(s, 1, false);
        secondFromRow(s, main, r);
        enable(s, false, true, true, true);
        captions(s, true, true, kId3v2Caption);
        s.v1Checked = false;
        s.secondChecked = true;
    } else if (IsOtherSecond(kind)) {
        clearEditors(s, 1, false);
        secondFromRow(s, main, r);
        // The lyrics editor stays usable; the pictures belong to ID3v2 only.
        enable(s, false, true, true, false);
        captions(s, false, true, kind + QStringLiteral(" Tags"));
        s.v1Checked = false;
        s.secondChecked = true;
        restricted = true;
    } else if (kind == TagKind::NoTags) {
        const bool noImage = main.isCellEmpty(EditCol::Image, r);
        clearEditors(s, 0, noImage);
        if (!noImage)
            s.pictures = EditorPanelState::Pictures::Load;
        enable(s, false, false, false, false);
        const QString second = SecondKindForExt(ext);
        if (ext == QLatin1String(".wav")) {
            captions(s, true, false, kId3v2Caption);
            restricted = true;
        } else if (!second.isEmpty() && (second != TagKind::ID3v2 || ext == QLatin1String(".aac"))) {
            // .aac files offer MP4 here, as the other MPEG-4 types do.
            const QString shown = ext == QLatin1String(".aac") ? TagKind::MP4 : second;
            captions(s, false, true, shown + QStringLiteral(" Tags"));
            restricted = true;
        } else {
            captions(s, true, true, kId3v2Caption);
        }
        s.v1Checked = false;
        s.secondChecked = false;
    } else if (kind.isEmpty() || kind == TagKind::NotFound) {
        clearEditors(s, 0, true);
        enable(s, false, false, false, false);
        captions(s, false, false, kId3v2Caption);
        s.v1Checked = false;
        s.secondChecked = false;
        restricted = true;
    } else {
        s.knownKind = false;
        restricted = true;
    }
    if (!restricted) {
        s.lyricsCommands = true;
        s.pictureCommands = true;
    } else if (lyricsCommandsShown || IsOtherSecond(kind)) {
        s.lyricsCommands = IsOtherSecond(kind);
        s.pictureCommands = false;
    }
    return s;
}

EditorPanelState severalRows(const StringGrid &main, int top, int bottom, const QString &t)
{
    EditorPanelState s;
    bool second = false, id3v2 = false, wma = false, ape = false, flac = false, ogg = false, mp4 = false;
    bool wav = false, wavTestDone = false, id3v1 = false, noTags = false;
    bool picturesAllowed = false, lyricsAllowed = false;
    for (int r = top; r <= bottom; ++r) {
        const QString kind = main.cell(EditCol::TagsVersion, r);
        const QString ext = ExtensionOf(main.cell(EditCol::FileName, r));
        if (HasSecond(kind)) {
            second = true;
            if (HasV2(kind))
                id3v2 = true;
            else if (kind == TagKind::WMA)
                wma = true;
            else if (kind == TagKind::APE)
                ape = true;
            else if (kind == TagKind::FLAC)
                flac = true;
            else if (kind == TagKind::OGG)
                ogg = true;
            else if (kind == TagKind::MP4)
                mp4 = true;
        }
        if (!wavTestDone && kind == TagKind::ID3v1) {
            if (ext == QLatin1String(".wav")) {
                wav = true;
            } else {
                wav = false;
                wavTestDone = true;
            }
        }
        if (HasV1(kind))
            id3v1 = true;
        if (kind == TagKind::NoTags)
            noTags = true;
        // A wave file's ID3v2 tag (its RIFF chunk) takes lyrics and pictures as any other.
        const bool waveId3v2 = ext == QLatin1String(".wav") && HasV2(kind);
        if (kind != TagKind::APE
            && (ext == QLatin1String(".mp3") || ext == QLatin1String(".tta") || ext == QLatin1String(".aac")
                || ext == QLatin1String(".wv") || waveId3v2))
            picturesAllowed = true;
        if ((ext != QLatin1String(".spx") && ext != QLatin1String(".wav")) || waveId3v2)
            lyricsAllowed = true;
    }
    if (id3v1 || noTags) {
        // What the files could carry, by their types alone.
        for (int r = top; r <= bottom; ++r) {
            const QString ext = ExtensionOf(main.cell(EditCol::FileName, r));
            if (ext == QLatin1String(".wav"))
                wav = true;
            else if (const QString k = SecondKindForExt(ext); k == TagKind::OGG)
                ogg = true;
            else if (k == TagKind::APE)
                ape = true;
            else if (k == TagKind::FLAC)
                flac = true;
            else if (k == TagKind::WMA)
                wma = true;
            else if (k == TagKind::MP4 || ext == QLatin1String(".aac"))
                mp4 = true;
            else
                id3v2 = true;
        }
    }
    const int others = int(ape) + int(flac) + int(ogg) + int(wma) + int(mp4);
    QString caption = kId3v2Caption;
    if (others > 0) {
        caption = QStringLiteral("Other Tags");
        if (others == 1 && !id3v2)
            caption = (ape    ? TagKind::APE
                       : flac ? TagKind::FLAC
                       : ogg  ? TagKind::OGG
                       : wma  ? TagKind::WMA
                              : TagKind::MP4)
                      + QStringLiteral(" Tags");
    }
    if (wav && !ogg && !flac && !ape && !id3v2)
        captions(s, true, false, caption);
    else if (!id3v1 && !id3v2 && !wav)
        captions(s, false, true, caption);
    else
        captions(s, true, true, caption);

    s.resetLyricsLabel = true;
    if (id3v1 || second) {
        if (id3v1) {
            s.v1Fields = repeated(t, 6);
            s.v1Genre = QString();
            s.v1Enabled = true;
            s.lyricsEnabled = true;
            s.picturesEnabled = true;
        } else {
            clearEditors(s, 1, false);
            s.v1Enabled = false;
        }
        if (second) {
            QStringList fields = repeated(t, EditCol::EncodedBy + 1);
            s.v2Fields = fields;
            s.v2Enabled = true;
            s.lyrics = t;
            s.pictures = EditorPanelState::Pictures::Clear;
            if (id3v2) {
                s.pictureComment = t;
                s.lyricsEnabled = true;
                s.picturesEnabled = true;
            } else {
                s.lyricsEnabled = true;
                s.picturesEnabled = false;
            }
        } else {
            clearEditors(s, 2, false);
            // The pictures of a row shown before go with the editors.
            s.pictures = EditorPanelState::Pictures::Clear;
            s.v2Enabled = false;
            s.lyricsEnabled = false;
            s.picturesEnabled = false;
        }
    } else if (noTags) {
        enable(s, false, false, false, false);
        clearEditors(s, 0, true);
    }
    s.pictureCommands = picturesAllowed;
    s.lyricsCommands = lyricsAllowed;
    s.v1Checked = id3v1;
    s.secondChecked = second;
    return s;
}

bool takesRow(FieldTarget target, const QString &kind, bool oneRow)
{
    switch (target) {
    case FieldTarget::V1Edit:
        return oneRow || HasV1(kind);
    case FieldTarget::V1Genre:
        return HasV1(kind);
    case FieldTarget::V2Edit:
        return oneRow || HasSecond(kind);
    case FieldTarget::V2Always:
        return HasSecond(kind);
    }
    return false;
}

} // namespace

EditorPanelState ComputeEditorPanels(const StringGrid &v1, const StringGrid &main, int top, int bottom,
                                     const QString &noChanges, bool lyricsCommandsShown)
{
    if (top == bottom)
        return oneRow(v1, main, top, lyricsCommandsShown);
    return severalRows(main, top, bottom, noChanges);
}

int WritePanelField(StringGrid &grid, const StringGrid &main, int top, int bottom, int col, const QString &text,
                    FieldTarget target, const QString &noChanges)
{
    if (text == noChanges || top < 1)
        return 0;
    bottom = qMin(bottom, qMin(grid.rowCount(), main.rowCount()) - 1);
    int written = 0;
    for (int r = top; r <= bottom; ++r) {
        if (!takesRow(target, main.cell(EditCol::TagsVersion, r), top == bottom))
            continue;
        if (grid.cellView(col, r) != text)
            grid.setCell(col, r, text);
        ++written;
    }
    return written;
}

V1CellCheck CheckV1Cell(int col, const QString &text, const QStringList &genreList)
{
    V1CellCheck out {text, 0};
    if (col == V1Col::Genre && !text.isEmpty()) {
        if (std::optional<QString> name = ListedV1Genre(text, genreList))
            return {*name, 0};
        return {QString(), 53};
    }
    if ((col == V1Col::Track || col == V1Col::Year) && !text.isEmpty()) {
        bool ok = false;
        text.toInt(&ok);
        if (!ok)
            return {QString(), 54};
        out.text = text.left(col == V1Col::Track ? 3 : 4);
        return out;
    }
    if (text.size() > 30)
        out.text = text.left(30);
    return out;
}

QStringList EditorStatusTexts(const StringGrid &active, const StringGrid &main, int left, int top, int bottom,
                              const QString &selectedOfTotalFormat)
{
    if (main.rowCount() == 2 && main.isCellEmpty(EditCol::TagsVersion, 1))
        return {LangFormat(selectedOfTotalFormat, {0, 0}), QString(), QString()};
    const int count = top >= 1 ? bottom - top + 1 : 0;
    return {LangFormat(selectedOfTotalFormat, {count, active.rowCount() - 1}),
            ShownFirstLine(active.cellView(left, top)),
            main.cell(EditCol::FilePath, top) + main.cell(EditCol::FileName, top)};
}

QUrl EditorUrlToOpen(const QString &text, const QString &noChanges)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || text == noChanges)
        return QUrl();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    QString address = t;
    if (!scheme.match(t).hasMatch()) {
        // A bare address: "www." in front unless it has it, then the web scheme.
        if (!t.contains(QLatin1String("www.")))
            address.prepend(QStringLiteral("www."));
        address.prepend(QStringLiteral("http://"));
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty())
        return QUrl();
    return url;
}

int MirroredPanelColumn(bool v1Grid, const QString &kind, int col)
{
    if (col < 0)
        return -1;
    const bool both = kind == QLatin1String("ID3v1, ID3v2");
    if (v1Grid)
        return (both || kind == QLatin1String("ID3v1")) && col <= V1Col::Comment ? col : -1;
    if (both)
        return col <= EditCol::Lyrics ? col : -1;
    if (kind == QLatin1String("ID3v2"))
        return col <= EditCol::EncodedBy ? col : -1;
    return -1;
}
