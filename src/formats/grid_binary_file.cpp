/*
 * Saves a grid as a stream of tagged records and loads such a stream back. A header record with
 * the sizes comes first, then a record per cell; flags in a cell's records say whether property
 * and graphic records follow. Writer appends these bytes and writeGrid decides their order, which
 * the Reader has to follow exactly, since a record is found only by reading to the end of the one
 * before it. Inside the Reader a failure is a thrown ReadError, which readHeader and nextCell turn
 * into a kept error text. LoadFromBytes reads the header before any cell, then gathers the texts
 * of a row and puts them into the grid together.
 */
#include "formats/grid_binary_file.h"

#include "formats/cell_save_text.h"
#include "formats/csv_file.h"
#include "formats/row_writer.h"
#include "platform/string_grid.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace BinaryGridFile {

namespace {

// ---------------------------------------------------------------------------------------------
// Names of the format

struct NamedColor {
    const char *name;
    // Red is the lowest byte and blue the third, so clRed is 0x0000FF and clBlue 0xFF0000. The
    // entries with the top byte set need the unsigned type; the look-ups cast them to qint32 for
    // comparing.
    quint32 value;
};

// Each value occurs once here, so a colour has one name when written. A second name for a value
// belongs in ColorAliases.
const NamedColor Colors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", 0xFF00000A},
    {"clActiveCaption", 0xFF000002},
    {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001},
    {"clBtnFace", 0xFF00000F},
    {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010},
    {"clBtnText", 0xFF000012},
    {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clGrayText", 0xFF000011},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clHotLight", 0xFF00001A},
    {"clInactiveBorder", 0xFF00000B},
    {"clInactiveCaption", 0xFF000003},
    {"clInactiveCaptionText", 0xFF000013},
    {"clInfoBk", 0xFF000018},
    {"clInfoText", 0xFF000017},
    {"clMenu", 0xFF000004},
    {"clMenuBar", 0xFF00001E},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuText", 0xFF000007},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0xFF000000},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clWindowText", 0xFF000008},
};

// Aliases a reader takes but a writer never chooses.
const NamedColor ColorAliases[] = {{"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080}};

// The position in this table is the number kept in Graphic::cellType. ctImageList and the cases in
// Reader::Impl::payload rely on it, so new names may only go at the end.
const char *const CellTypes[] = {"ctBitmap",      "ctIcon",         "ctNone",      "ctImageList",
                                 "ctCheckBox",    "ctDataCheckBox", "ctRotated",   "ctDataImage",
                                 "ctNode",        "ctRadio",        "ctEmpty",     "ctImages",
                                 "ctPicture",     "ctFilePicture",  "ctValue",     "ctProgress",
                                 "ctComment",     "ctButton",       "ctBitButton", "ctVirtCheckBox",
                                 "ctRowCheckBox", "ctProgressPie",  "ctSummary",   "ctRangeIndicator",
                                 "ctXPProgress",  "ctInterface",    "ctScrollbar", "ctRadioButton",
                                 "ctBalloon",     "ctShape",        "ctRating",    "ctTriStateCheckBox",
                                 "ctExpand"};
// Must stay the position of "ctImageList" in CellTypes.
constexpr int ctImageList = 3;

// Used only to check a name that is read: the value is then dropped, but a name that is not listed
// fails the read.
const char *const Editors[] = {"edNormal",
                               "edSpinEdit",
                               "edComboEdit",
                               "edComboList",
                               "edEditBtn",
                               "edCheckBox",
                               "edDateEdit",
                               "edDateEditUpDown",
                               "edTimeEdit",
                               "edButton",
                               "edDataCheckBox",
                               "edNumeric",
                               "edPositiveNumeric",
                               "edFloat",
                               "edCapital",
                               "edMixedCase",
                               "edPassword",
                               "edUnitEditBtn",
                               "edLowerCase",
                               "edUpperCase",
                               "edFloatSpinEdit",
                               "edTimeSpinEdit",
                               "edDateSpinEdit",
                               "edNumericEditBtn",
                               "edFloatEditBtn",
                               "edCustom",
                               "edRichEdit",
                               "edNone",
                               "edDateTimeEdit",
                               "edValidChars",
                               "edTrackbarDropDown",
                               "edMemoDropDown",
                               "edCalculatorDropDown",
                               "edTimePickerDropDown",
                               "edDetailDropDown",
                               "edGridDropDown",
                               "edColorPickerDropDown",
                               "edImagePickerDropDown",
                               "edAdvGridDropDown",
                               "edControlDropDown",
                               "edPositiveFloat",
                               "edNumericUnitEditBtn",
                               "edFloatUnitEditBtn",
                               "edMaskEditBtn"};
// The reader stores the matched name from this table in CellProps, not its position.
const char *const Alignments[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const char *const BrushStyles[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                   "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
const char *const GradientDirections[] = {"GradientVertical", "GradientHorizontal"};
const char *const VAlignments[] = {"vtaTop", "vtaCenter", "vtaBottom"};
const char *const CellVAligns[] = {"vaTop", "vaBottom", "vaCenter", "vaUnderText", "vaAboveText", "vaFull"};
const char *const CellHAligns[] = {"haLeft", "haRight", "haCenter", "haBeforeText", "haAfterText", "haFull"};
const char *const CheckBoxStates[] = {"cbUnchecked", "cbChecked", "cbGrayed"};
const char *const FontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// Compares exactly, with case, unlike ColorFromIdent, and gives -1 for an unknown name. N comes
// from the array's type, so a table can grow without a count to keep in step.
template<size_t N>
int identIndex(const char *const (&names)[N], const QString &ident)
{
    for (size_t i = 0; i < N; ++i)
        if (ident == QLatin1String(names[i]))
            return int(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    // Only a reference is held and nothing is buffered, so the array must outlive the writer, and
    // other code may append to it between two records, as writeGrid does.
    explicit Writer(QByteArray &out) : m_out(out) {}

    // For "TGridCellIO" this makes 17 bytes: the signature's 4, a length byte, 11 letters and the
    // zero for the object name. Properties follow until endRecord.
    void beginRecord(QLatin1String className)
    {
        m_out.append("TPF0", 4);
        shortName(className);
        m_out.append('\0'); // no object name
    }
    // The first zero is an empty property name, which ends the property list; the second ends the
    // empty list of child objects. The reader takes the first in its property loop and the second
    // in its own endRecord.
    void endRecord() { m_out.append("\0\0", 2); }

    void integer(QLatin1String name, qint64 value)
    {
        shortName(name);
        integerValue(value);
    }
    void boolean(QLatin1String name, bool value)
    {
        shortName(name);
        m_out.append(char(value ? vaTrue : vaFalse));
    }
    void ident(QLatin1String name, const char *value)
    {
        shortName(name);
        m_out.append(char(vaIdent));
        shortName(QLatin1String(value));
    }
    // A colour with a name is written as that identifier, another one as a number: 0x0000FF
    // becomes clRed, 0x123456 a 32-bit integer. Reader::Impl::asColor takes both forms.
    void color(QLatin1String name, qint32 value)
    {
        const QString id = ColorIdent(value);
        if (id.isEmpty()) {
            integer(name, value);
        } else {
            shortName(name);
            m_out.append(char(vaIdent));
            // The temporary Latin-1 bytes live until the end of this statement and shortName
            // copies them, so the view into them holds long enough.
            shortName(QLatin1String(id.toLatin1()));
        }
    }
    // The members follow one another as short names and an empty name ends them, so an empty set
    // is the type byte and one zero. A member must not be empty itself.
    void set(QLatin1String name, const QStringList &members)
    {
        shortName(name);
        m_out.append(char(vaSet));
        for (const QString &m : members)
            shortName(QLatin1String(m.toLatin1()));
        m_out.append('\0');
    }
    // A text property; an empty text is not written.
    void text(QLatin1String name, QStringView value)
    {
        // The reader starts each cell from a fresh CellEntry, so a property left out here reads
        // back as the default text.
        if (value.isEmpty())
            return;
        shortName(name);
        textValue(value);
    }
    // Chooses the form by content. Plain ASCII takes vaString up to 255 characters, since the
    // length is one byte, and vaLString beyond. Other text is UTF-16 when UTF-8 would be no
    // shorter, else UTF-8. U+00E9 alone is 2 bytes either way and goes out as vaWString; "a"
    // followed by it is 3 bytes against 4 and goes out as vaUTF8String.
    void textValue(QStringView value)
    {
        const qsizetype n = value.size();
        const char16_t *src = value.utf16();
        qsizetype ascii = 0;
        while (ascii < n && src[ascii] < 0x80)
            ++ascii;
        if (n > 0 && ascii == n) { // the common case: plain ASCII, its bytes are its UTF-8
            if (n <= 255) {
                m_out.append(char(vaString));
                m_out.append(char(n));
            } else {
                m_out.append(char(vaLString));
                int32(qint32(n));
            }
            const qsizetype old = m_out.size();
            m_out.resize(old + n);
            char *dst = m_out.data() + old;
            for (qsizetype i = 0; i < n; ++i)
                dst[i] = char(src[i]);
            return;
        }
        const QByteArray utf8 = value.toUtf8();
        if (utf8.size() >= 2 * value.size()) {
            m_out.append(char(vaWString));
            // The count is in UTF-16 units, not bytes; the reader doubles it. The loop then writes
            // each unit with its low byte first.
            int32(qint32(value.size()));
            for (QChar ch : value) {
                const char16_t u = ch.unicode();
                m_out.append(char(u & 0xFF));
                m_out.append(char(u >> 8));
            }
            return;
        }
        m_out.append(char(vaUTF8String));
        int32(qint32(utf8.size()));
        m_out.append(utf8);
    }
    void floating(QLatin1String name, double value)
    {
        // A zero is left out, and so is a negative zero, which compares equal to it.
        if (value == 0)
            return;
        shortName(name);
        m_out.append(char(vaExtended));
        m_out.append(ToExtended(value));
    }

private:
    // The length is one byte, so a name may have at most 255 characters. An empty name gives a
    // single zero, which ends a property list or a set.
    void shortName(QLatin1String name)
    {
        m_out.append(char(name.size()));
        m_out.append(name.data(), name.size());
    }
    // Takes the smallest form that holds the value: -1 is vaInt8 with FF, 200 is vaInt16 with C8
    // 00, 70000 is vaInt32 with 70 11 01 00. The value must fit in 32 bits, as no wider form is
    // written.
    void integerValue(qint64 v)
    {
        if (v >= -128 && v <= 127) {
            m_out.append(char(vaInt8));
            m_out.append(char(qint8(v)));
        } else if (v >= -32768 && v <= 32767) {
            m_out.append(char(vaInt16));
            const quint16 u = quint16(qint16(v));
            m_out.append(char(u & 0xFF));
            m_out.append(char(u >> 8));
        } else {
            m_out.append(char(vaInt32));
            int32(qint32(v));
        }
    }
    // The bytes are taken out by shifting, low byte first, so the result does not depend on the
    // machine's byte order.
    void int32(qint32 v)
    {
        const quint32 u = quint32(v);
        const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
        m_out.append(bytes, 4);
    }

    QByteArray &m_out;
};

// Puts blue on top and red lowest: red 0x12, green 0x34, blue 0x56 give 0x563412. Alpha is lost,
// and an invalid colour, which is a row without one, becomes clNone.
qint32 toTColor(const QColor &c)
{
    if (!c.isValid())
        return clNone;
    return qint32((c.blue() & 0xFF) << 16 | (c.green() & 0xFF) << 8 | (c.red() & 0xFF));
}

// The width of a stored column: its display width when shown, the default when hidden.
int columnWidth(const StringGrid &grid, int col)
{
    const int pos = grid.positionOfColumn(col);
    return pos >= 0 ? grid.colWidth(pos) : grid.defaultColWidth();
}

// Only the brush and HasGraphic vary. graphic must be true exactly when writeImageGraphic follows,
// because the reader takes the next record for a graphic or for the next cell on that flag alone.
// Every name used here must also be known to Reader::Impl::propsRecord, which fails on others.
void writeProps(Writer &w, qint32 brush, bool graphic)
{
    w.beginRecord(QLatin1String("TGridCellPropIO"));
    w.boolean(QLatin1String("CellProperties.IsBaseCell"), true);
    w.integer(QLatin1String("CellProperties.CellSpanX"), -1);
    w.integer(QLatin1String("CellProperties.CellSpanY"), -1);
    w.ident(QLatin1String("CellProperties.Alignment"), "taLeftJustify");
    w.color(QLatin1String("CellProperties.BorderColor"), clNone);
    w.integer(QLatin1String("CellProperties.BorderWidth"), 0);
    w.color(QLatin1String("CellProperties.BrushColor"), brush);
    w.color(QLatin1String("CellProperties.BrushColorTo"), clNone);
    w.ident(QLatin1String("CellProperties.BrushStyle"), "bsSolid");
    w.integer(QLatin1String("CellProperties.CellObject"), 0);
    w.color(QLatin1String("CellProperties.FontColor"), qint32(0xFF000008)); // clWindowText
    w.text(QLatin1String("CellProperties.FontName"), QStringLiteral("Tahoma"));
    w.integer(QLatin1String("CellProperties.FontSize"), 8);
    w.set(QLatin1String("CellProperties.FontStyle"), {});
    w.ident(QLatin1String("CellProperties.Editor"), "edNormal");
    w.ident(QLatin1String("CellProperties.GradientDirection"), "GradientVertical");
    w.boolean(QLatin1String("CellProperties.ReadOnly"), false);
    w.ident(QLatin1String("CellProperties.VAlignment"), "vtaTop");
    w.boolean(QLatin1String("CellProperties.WordWrap"), false);
    w.integer(QLatin1String("CellProperties.NodeLevel"), 0);
    w.boolean(QLatin1String("HasGraphic"), graphic);
    w.endRecord();
}

// The kind ctImageList has no payload record, so the next cell's record can follow at once.
void writeImageGraphic(Writer &w, int index)
{
    w.beginRecord(QLatin1String("TGridGraphicIO"));
    w.ident(QLatin1String("CellGraphic.CellType"), "ctImageList");
    w.ident(QLatin1String("CellGraphic.CellVAlign"), "vaTop");
    w.ident(QLatin1String("CellGraphic.CellHAlign"), "haBeforeText");
    w.integer(QLatin1String("CellGraphic.CellIndex"), index);
    w.boolean(QLatin1String("CellGraphic.CellTransparent"), true);
    w.boolean(QLatin1String("CellGraphic.CellCreated"), false);
    w.boolean(QLatin1String("CellGraphic.CellBoolean"), false);
    w.ident(QLatin1String("CellGraphic.CellCheckBoxState"), "cbUnchecked");
    w.integer(QLatin1String("CellGraphic.CellAngle"), 0);
    // Writes nothing, as floating() leaves out a zero.
    w.floating(QLatin1String("CellGraphic.CellValue"), 0);
    w.integer(QLatin1String("CellGraphic.CellErrFrom"), 0);
    w.integer(QLatin1String("CellGraphic.CellErrLen"), 0);
    w.endRecord();
}

// ---------------------------------------------------------------------------------------------
// Reading

qint64 clampValue(qint64 low, qint64 value, qint64 high)
{
    return std::clamp(value, low, high);
}

// Thrown by the functions of Reader::Impl and caught in peekClass, readHeader and nextCell, so it
// does not leave the Reader.
struct ReadError {
    QString message;
};

// The type says which field counts: integer for whole numbers and booleans, real for the floating
// types, currency and dates, text or textBytes for strings, items for sets. Lists, collections and
// binary data leave them at their defaults. textBytes points into the reader's data and is valid
// only as long as that is.
struct Value {
    ValueType type = vaNull;
    qint64 integer = 0;
    double real = 0;
    QString text;      // strings and identifiers
    QStringList items; // set members
    // A long text kept as the file's bytes (value(keepLongText)); text is then empty.
    QByteArrayView textBytes;
};

} // namespace

// Needs an exact match and gives an empty text for a colour without a name, which tells
// Writer::color to write the number.
QString ColorIdent(qint32 color)
{
    for (const NamedColor &c : Colors)
        if (qint32(c.value) == color)
            return QLatin1String(c.name);
    return QString();
}

// Ignores case and tries the main table before the aliases, so "clLtGray" gives 0xC0C0C0, which a
// later save writes as clSilver.
std::optional<qint32> ColorFromIdent(const QString &ident)
{
    for (const NamedColor &c : Colors)
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return qint32(c.value);
    for (const NamedColor &c : ColorAliases)
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return qint32(c.value);
    return std::nullopt;
}

// Gives ten bytes: a 64-bit mantissa, low byte first, then 15 bits of exponent with the sign on
// top. For 1.0, frexp gives 0.5 and e = 1, so the mantissa is 2^63 and the exponent 16383: seven
// zero bytes, 80, FF 3F.
QByteArray ToExtended(double value)
{
    QByteArray out(10, '\0');
    // frexp gives no usable exponent for these, so they are put together by hand. Zero stays all
    // zero bytes apart from its sign; infinity and NaN get the highest exponent and differ in byte
    // 7, 80 against C0.
    if (value == 0 || std::isnan(value) || std::isinf(value)) {
        if (std::signbit(value))
            out[9] = char(0x80);
        if (std::isinf(value) || std::isnan(value)) {
            out[8] = char(0xFF);
            out[9] = char(out[9] | 0x7F);
            out[7] = char(0x80);
            if (std::isnan(value))
                out[7] = char(0xC0);
        }
        return out;
    }
    int e = 0;
    const double m = std::frexp(std::fabs(value), &e); // value = m * 2^e, 0.5 <= m < 1
    // Exact, since a double has 53 significant bits. As m is at least 0.5 and below 1, the top bit
    // is set and the value stays below 2^64.
    const quint64 mantissa = quint64(std::ldexp(m, 64));
    // The mantissa counts as 1.x here, not 0.x, hence e - 1. Even the smallest double stays far
    // above exponent 0, so no special form is needed for tiny values.
    const int exponent = e - 1 + 16383;
    for (int i = 0; i < 8; ++i)
        out[i] = char((mantissa >> (8 * i)) & 0xFF);
    const quint16 se = quint16((value < 0 ? 0x8000 : 0) | (exponent & 0x7FFF));
    out[8] = char(se & 0xFF);
    out[9] = char(se >> 8);
    return out;
}

// The reverse of ToExtended; fewer than ten bytes give 0.
double FromExtended(QByteArrayView b)
{
    if (b.size() < 10)
        return 0;
    quint64 mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = mantissa << 8 | quint8(b[i]);
    const quint16 se = quint16(quint8(b[8]) | quint8(b[9]) << 8);
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    double v;
    // With the highest exponent, the bits below the mantissa's top one tell NaN from infinity.
    // Otherwise the 64-bit mantissa is scaled down by 63: for 1.0 it is 2^63 times 2^(16383 -
    // 16383 - 63), which is 1. Bits beyond a double's precision are rounded off.
    if (exponent == 0x7FFF)
        v = (mantissa << 1) ? std::nan("") : INFINITY;
    else
        v = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -v : v;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The text of UTF-16 little-endian bytes (an even count).
QString WideText(QByteArrayView b)
{
    // Joins the bytes one pair at a time, so the view may start at an odd address and the
    // machine's byte order does not matter.
    QString text(b.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char16_t(quint8(b[2 * i]) | quint8(b[2 * i + 1]) << 8);
    return text;
}

} // namespace

struct Reader::Impl {
    QByteArrayView data;
    qsizetype pos = 0;
    QString error;
    bool failed = false;

    // The check that goes before a read from data. It compares n with what is left instead of
    // adding it to pos, so a huge n cannot overflow, and it refuses a negative one.
    void need(qsizetype n)
    {
        if (n < 0 || data.size() - pos < n)
            throw ReadError {QStringLiteral("Stream read error")};
    }
    quint8 byte()
    {
        need(1);
        return quint8(data[pos++]);
    }
    // Reads 1, 2, 4 or 8 bytes, low byte first, as a signed number.
    qint64 intN(int bytes)
    {
        need(bytes);
        quint64 u = 0;
        for (int i = bytes - 1; i >= 0; --i)
            u = u << 8 | quint8(data[pos + i]);
        pos += bytes;
        // sign extension
        const int shift = 64 - 8 * bytes;
        // Moves the value's sign bit to the top and shifts back with the sign: the single byte FF
        // becomes FF in the highest byte and then -1. For 8 bytes the shift is 0.
        return qint64(u << shift) >> shift;
    }
    // Gives a view into data, not a copy, so it is valid only as long as the data is.
    QByteArrayView bytes(qsizetype n)
    {
        need(n);
        const QByteArrayView v = data.sliced(pos, n);
        pos += n;
        return v;
    }
    // A zero length byte gives an empty text, which the callers take as the end of a property list
    // or a set.
    QString shortString()
    {
        const int n = byte();
        return QString::fromLatin1(bytes(n));
    }
    // Fails when fewer bytes are left than the length claims, so a false length is found before
    // anything of that size is set aside.
    qsizetype length32()
    {
        const qint64 n = intN(4);
        if (n < 0)
            throw ReadError {QStringLiteral("Stream read error")};
        need(n);
        return qsizetype(n);
    }

    // One value; lists and binary payloads are read over. With keepLongText, a text of more bytes
    // than a piece of reading (ReadPieceBytes) is left as its bytes (Value::textBytes), to be decoded
    // a piece at a time where it goes (LongTextInPieces).
    Value value(int depth = 0, bool keepLongText = false)
    {
        Value v;
        v.type = ValueType(byte());
        switch (v.type) {
        case vaNull:
        case vaNil:
        case vaFalse:
        case vaTrue:
            v.integer = v.type == vaTrue;
            break;
        case vaList:
            // Lists nest by recursion, and this bounds the stack that a file can use: 33 lists
            // inside one another are read, a 34th fails.
            if (depth > 32)
                throw ReadError {QStringLiteral("Invalid stream format")};
            // The elements are read only to move pos past them. A zero byte ends the list and is
            // stepped over after the loop.
            while (peekByte() != vaNull)
                value(depth + 1);
            ++pos;
            break;
        case vaInt8:
            v.integer = intN(1);
            break;
        case vaInt16:
            v.integer = intN(2);
            break;
        case vaInt32:
            v.integer = intN(4);
            break;
        case vaInt64:
            v.integer = intN(8);
            break;
        case vaExtended:
            v.real = FromExtended(bytes(10));
            break;
        case vaSingle: {
            // The sign extension in intN does not matter, as the cast keeps just the low 32 bits,
            // which are then taken as a float's bit pattern.
            const quint32 u = quint32(intN(4));
            float f;
            std::memcpy(&f, &u, 4);
            v.real = f;
            break;
        }
        case vaDouble:
        case vaDate: {
            const quint64 u = quint64(intN(8));
            double d;
            std::memcpy(&d, &u, 8);
            v.real = d;
            break;
        }
        case vaCurrency:
            // Stored as a whole number of ten-thousandths: 12500 is 1.25.
            v.real = double(intN(8)) / 10000.0;
            break;
        case vaString:
        case vaIdent: {
            const int n = byte();
            const QByteArrayView b = bytes(n);
            v.text = v.type == vaIdent ? QString::fromLatin1(b) : QString::fromUtf8(b);
            break;
        }
        case vaLString:
        case vaUTF8String: {
            const QByteArrayView b = bytes(length32());
            if (keepLongText && b.size() > ReadPieceBytes())
                v.textBytes = b;
            else
                v.text = QString::fromUtf8(b);
            break;
        }
        case vaWString: {
            const qint64 units = intN(4);
            // The length counts units of two bytes, so length32, which checks bytes, does not fit.
            // The remaining bytes are halved for the comparison.
            if (units < 0 || units > (data.size() - pos) / 2)
                throw ReadError {QStringLiteral("Stream read error")};
            const QByteArrayView b = bytes(units * 2);
            if (keepLongText && b.size() > ReadPieceBytes())
                v.textBytes = b;
            else
                v.text = WideText(b);
            break;
        }
        case vaBinary:
            bytes(length32()); // picture data is never decoded
            break;
        case vaSet:
            for (;;) {
                const QString member = shortString();
                if (member.isEmpty())
                    break;
                v.items << member;
            }
            break;
        case vaCollection:
            if (depth > 32)
                throw ReadError {QStringLiteral("Invalid stream format")};
            // items: optional order value, then properties until an empty name; the list ends at 0
            while (peekByte() != vaNull) {
                const quint8 t = peekByte();
                if (t == vaInt8 || t == vaInt16 || t == vaInt32)
                    value(depth + 1);
                // Each item opens with a vaList byte, but its end is the empty property name, not
                // the end mark that a plain list has.
                if (byte() != vaList)
                    throw ReadError {QStringLiteral("Invalid stream format")};
                for (QString name = shortString(); !name.isEmpty(); name = shortString())
                    value(depth + 1);
            }
            ++pos;
            break;
        default:
            throw ReadError {QStringLiteral("Invalid property value")};
        }
        return v;
    }
    quint8 peekByte()
    {
        need(1);
        return quint8(data[pos]);
    }

    // The start of a record; gives its class name.
    QString beginRecord()
    {
        if (data.size() - pos < 4 || data.sliced(pos, 4) != QByteArrayView("TPF0", 4))
            throw ReadError {QStringLiteral("Invalid stream format")};
        pos += 4;
        // A byte of 0xF0 or more is taken as flags, not as the class name's length, so a class
        // name has to be shorter than 240 characters. With bit 0x02 set, one more value stands
        // before the name and is read over.
        if ((peekByte() & 0xF0) == 0xF0) { // filer flags
            const quint8 flags = byte();
            if (flags & 0x02)
                value();
        }
        const QString className = shortString();
        shortString(); // object name
        return className;
    }
    // The class name of the record that starts at the current position, or empty.
    QString peekClass()
    {
        // The position is put back whether or not a record starts here, so looking ahead uses up
        // nothing. A failure while looking, such as at the end of the data, only gives an empty
        // name and does not mark the reader as failed.
        const qsizetype saved = pos;
        QString name;
        try {
            name = beginRecord();
        } catch (const ReadError &) {
        }
        pos = saved;
        return name;
    }
    // Takes the second of the two closing zeros. The caller's property loop must have read the
    // empty name before it.
    void endRecord()
    {
        if (byte() != 0) // child objects never occur
            throw ReadError {QStringLiteral("Invalid stream format")};
    }

    // Strict about the kind: a boolean, a text or a floating value fails the read instead of being
    // converted.
    static qint64 asInteger(const Value &v)
    {
        switch (v.type) {
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            return v.integer;
        default:
            throw ReadError {QStringLiteral("Invalid property value")};
        }
    }
    static bool asBool(const Value &v)
    {
        if (v.type != vaTrue && v.type != vaFalse)
            throw ReadError {QStringLiteral("Invalid property value")};
        return v.type == vaTrue;
    }
    // For a long text that was kept as bytes this gives an empty text, so cellRecord, which asks
    // for that, copies textBytes as well.
    static QString asText(const Value &v)
    {
        if (v.type != vaString && v.type != vaLString && v.type != vaWString && v.type != vaUTF8String)
            throw ReadError {QStringLiteral("Invalid property value")};
        return v.text;
    }
    template<size_t N>
    static int asEnum(const Value &v, const char *const (&names)[N])
    {
        // A value of the wrong kind and an unknown name both end up as -1 and throw, so the answer
        // can index the table without a check.
        const int i = v.type == vaIdent ? identIndex(names, v.text) : -1;
        if (i < 0)
            throw ReadError {QStringLiteral("Invalid property value")};
        return i;
    }
    static qint32 asColor(const Value &v)
    {
        if (v.type == vaIdent) {
            const std::optional<qint32> c = ColorFromIdent(v.text);
            if (!c)
                throw ReadError {QStringLiteral("Invalid property value")};
            return *c;
        }
        return qint32(asInteger(v));
    }
    // Whole numbers are taken too, and converted.
    static double asFloat(const Value &v)
    {
        switch (v.type) {
        case vaExtended:
        case vaSingle:
        case vaDouble:
        case vaCurrency:
        case vaDate:
            return v.real;
        default:
            return double(asInteger(v));
        }
    }
    // An unknown property ends the read, so a property added to the writing side has to be added
    // to the matching record function as well.
    [[noreturn]] static void noProperty(const QString &name)
    {
        throw ReadError {QStringLiteral("Property %1 does not exist").arg(name)};
    }

    // The record is known by its place at the start, and its class name is not looked at.
    // Properties may come in any order, and one that is missing keeps the value that h had.
    // Negative counts become -1 and large ones 2^30 at most, both of which readHeader then
    // refuses.
    void header(Header &h)
    {
        beginRecord();
        for (QString name = shortString(); !name.isEmpty(); name = shortString()) {
            const Value v = value();
            if (name == QLatin1String("ColCount"))
                h.colCount = int(clampValue(-1, asInteger(v), qint64(1) << 30));
            else if (name == QLatin1String("RowCount"))
                h.rowCount = int(clampValue(-1, asInteger(v), qint64(1) << 30));
            else if (name == QLatin1String("ColWidths"))
                h.colWidths = asText(v);
            else if (name == QLatin1String("RowHeights"))
                h.rowHeights = asText(v);
            else if (name == QLatin1String("FullGrid"))
                h.fullGrid = asBool(v);
            else if (name == QLatin1String("ID"))
                h.id = asInteger(v);
            else
                noProperty(name);
        }
        endRecord();
    }

    void cellRecord(CellEntry &c)
    {
        beginRecord();
        for (QString name = shortString(); !name.isEmpty(); name = shortString()) {
            const bool text = name == QLatin1String("Cell");
            // Only the cell's text may stay undecoded. In that case c.text is empty, and textBytes
            // with textWide says what to decode and how.
            const Value v = value(0, text);
            if (name == QLatin1String("Col"))
                c.col = int(clampValue(-1, asInteger(v), 1 << 20));
            else if (name == QLatin1String("Row"))
                c.row = int(clampValue(-1, asInteger(v), 1 << 20));
            else if (text) {
                c.text = asText(v);
                c.textBytes = v.textBytes;
                c.textWide = v.type == vaWString;
            } else if (name == QLatin1String("HasProp"))
                c.hasProps = asBool(v);
            else
                noProperty(name);
        }
        endRecord();
    }

    // Stores what CellProps has a place for. The other known properties are still checked for
    // their kind, so a value of the wrong type fails the read even where it is not kept.
    void propsRecord(CellEntry &c)
    {
        beginRecord();
        CellProps &p = c.props;
        const QLatin1String prefix("CellProperties.");
        for (QString name = shortString(); !name.isEmpty(); name = shortString()) {
            const Value v = value();
            if (name == QLatin1String("HasGraphic")) {
                c.hasGraphic = asBool(v);
                continue;
            }
            if (!name.startsWith(prefix))
                noProperty(name);
            const QStringView n = QStringView(name).mid(prefix.size());
            if (n == QLatin1String("IsBaseCell"))
                p.isBaseCell = asBool(v);
            else if (n == QLatin1String("CellSpanX"))
                p.spanX = int(clampValue(-1, asInteger(v), 1 << 20));
            else if (n == QLatin1String("CellSpanY"))
                p.spanY = int(clampValue(-1, asInteger(v), 1 << 20));
            else if (n == QLatin1String("Alignment"))
                p.alignment = QLatin1String(Alignments[asEnum(v, Alignments)]);
            else if (n == QLatin1String("VAlignment"))
                p.vAlignment = QLatin1String(VAlignments[asEnum(v, VAlignments)]);
            else if (n == QLatin1String("BrushColor"))
                p.brushColor = asColor(v);
            else if (n == QLatin1String("BorderColor") || n == QLatin1String("BrushColorTo"))
                asColor(v);
            else if (n == QLatin1String("FontColor"))
                p.fontColor = asColor(v);
            else if (n == QLatin1String("FontName"))
                p.fontName = asText(v);
            else if (n == QLatin1String("FontSize"))
                p.fontSize = int(clampValue(-1000, asInteger(v), 1000));
            else if (n == QLatin1String("FontStyle")) {
                if (v.type != vaSet)
                    throw ReadError {QStringLiteral("Invalid property value")};
                // Each member must be a known style before the set is stored, so fontStyle holds
                // no other names.
                for (const QString &m : v.items)
                    if (identIndex(FontStyles, m) < 0)
                        throw ReadError {QStringLiteral("Invalid property value")};
                p.fontStyle = v.items;
            } else if (n == QLatin1String("WordWrap"))
                p.wordWrap = asBool(v);
            else if (n == QLatin1String("CellObject"))
                p.cellObject = asInteger(v); // a number only, never an object
            else if (n == QLatin1String("BorderWidth") || n == QLatin1String("NodeLevel")
                     || n == QLatin1String("OwnerCol") || n == QLatin1String("OwnerRow"))
                asInteger(v);
            else if (n == QLatin1String("BrushStyle"))
                asEnum(v, BrushStyles);
            else if (n == QLatin1String("Editor"))
                asEnum(v, Editors);
            else if (n == QLatin1String("GradientDirection"))
                asEnum(v, GradientDirections);
            else if (n == QLatin1String("ReadOnly"))
                asBool(v);
            else if (n == QLatin1String("Control")) {
                if (v.type != vaIdent) // a control's name: nothing is looked up by it
                    throw ReadError {QStringLiteral("Invalid property value")};
            } else
                noProperty(name);
        }
        endRecord();
    }

    // Runs only for a cell whose properties said HasGraphic. Of the values, the kind, the index,
    // the number and the text are kept; the rest are just checked.
    void graphicRecord(CellEntry &c)
    {
        beginRecord();
        Graphic &g = c.graphic;
        const QLatin1String prefix("CellGraphic.");
        for (QString name = shortString(); !name.isEmpty(); name = shortString()) {
            const Value v = value();
            if (!name.startsWith(prefix))
                noProperty(name);
            const QStringView n = QStringView(name).mid(prefix.size());
            if (n == QLatin1String("CellType"))
                g.cellType = asEnum(v, CellTypes);
            else if (n == QLatin1String("CellVAlign"))
                asEnum(v, CellVAligns);
            else if (n == QLatin1String("CellHAlign"))
                asEnum(v, CellHAligns);
            else if (n == QLatin1String("CellIndex"))
                g.cellIndex = int(clampValue(-1, asInteger(v), 1 << 20));
            else if (n == QLatin1String("CellTransparent") || n == QLatin1String("CellCreated")
                     || n == QLatin1String("CellBoolean"))
                asBool(v);
            else if (n == QLatin1String("CellCheckBoxState"))
                asEnum(v, CheckBoxStates);
            else if (n == QLatin1String("CellAngle") || n == QLatin1String("CellErrFrom")
                     || n == QLatin1String("CellErrLen"))
                asInteger(v);
            else if (n == QLatin1String("CellValue"))
                g.cellValue = asFloat(v);
            else if (n == QLatin1String("CellText"))
                g.cellText = asText(v);
            else
                noProperty(name);
        }
        endRecord();
    }

    // The payload record a graphic kind may have: read over, never turned into an object.
    void payload(int cellType)
    {
        // The class name of the record that may follow a graphic of this kind. The case numbers
        // are positions in CellTypes, such as 0 for ctBitmap and 18 for ctBitButton; kinds not
        // listed have no payload.
        const char *expected = nullptr;
        switch (cellType) {
        case 0:
        case 18:
            expected = "TGridBMPIO";
            break;
        case 1:
            expected = "TGridIconIO";
            break;
        case 9:
        case 11:
            expected = "TGridSLIO";
            break;
        case 12:
            expected = "TGridPicIO";
            break;
        case 13:
            expected = "TGridFilePicIO";
            break;
        default:
            return;
        }
        // The payload may be missing. A record of another class is then the next cell's and is
        // left for nextCell.
        if (data.size() - pos < 2 || peekClass() != QLatin1String(expected))
            return;
        beginRecord();
        for (QString name = shortString(); !name.isEmpty(); name = shortString())
            value();
        endRecord();
    }
};

// Keeps only the view, so the bytes must outlive the reader and the textBytes of the cells it
// gave.
Reader::Reader(QByteArrayView data) : d(std::make_unique<Impl>())
{
    d->data = data;
}

// Defined here because destroying the Impl needs its complete type.
Reader::~Reader() = default;

const QString &Reader::error() const
{
    return d->error;
}

qsizetype Reader::position() const
{
    return d->pos;
}

// The smallest cell record: signature, class name, empty object name, two end bytes.
static constexpr qint64 MinCellRecordBytes = 4 + 1 + 11 + 1 + 2;

// Must be called before nextCell, as the header is the first record. Header properties are read
// first, and only then are the counts compared with the bytes that are left.
bool Reader::readHeader(Header &header)
{
    try {
        d->header(header);
    } catch (const ReadError &e) {
        d->error = e.message;
        d->failed = true;
        return false;
    }
    const qint64 cells = qint64(std::max(header.colCount, 0)) * std::max(header.rowCount, 0);
    // Keeps a small file from having a huge grid set up. A cell record takes at least 19 bytes, so
    // 1000 by 1000 cells need 19,000,000 more bytes. The limits are tested before the product is
    // multiplied by that size, which therefore cannot overflow. Loading takes one row or column
    // more than saving does.
    if (header.colCount < 0 || header.rowCount < 0 || header.colCount > MaxRowsOrColumns + 1
        || header.rowCount > MaxRowsOrColumns + 1 || cells * MinCellRecordBytes > d->data.size() - d->pos) {
        d->error = QStringLiteral("The file is damaged: its header claims more cells than the file holds");
        d->failed = true;
        return false;
    }
    return true;
}

// Answers false at the end and on damage alike; error() tells which. After a failure it keeps
// answering false, since the position is then no longer at the start of a record.
bool Reader::nextCell(CellEntry &cell)
{
    if (d->failed || d->data.size() - d->pos < 2)
        return false;
    // Starts afresh so that properties and a graphic of the previous cell do not carry over.
    cell = CellEntry();
    try {
        d->cellRecord(cell);
        // The order is fixed: cell, properties, graphic, payload. Each flag comes from the record
        // before, and reading one record too many or too few would put the following cells out of
        // step.
        if (cell.hasProps) {
            d->propsRecord(cell);
            if (cell.hasGraphic) {
                d->graphicRecord(cell);
                d->payload(cell.graphic.cellType);
            }
        }
    } catch (const ReadError &e) {
        d->error = e.message;
        d->failed = true;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Counts the columns that would be saved, not the grid's own number.
bool tooLarge(const StringGrid &grid)
{
    return grid.rowCount() > MaxRowsOrColumns || SavedColumns(grid).size() > MaxRowsOrColumns;
}

QString tooLargeMessage()
{
    return QStringLiteral("The catalog has more than 65,535 rows or columns, which a binary grid file cannot hold");
}

// Writes the records of a grid that is not too large, the header first, then row by row;
// pieceDone(rows written, rows) is called after the header and after each row, and its answer false
// stops the writing (writeGrid then answers false). eachRow(r, write) has each row written: it calls
// write(), which writes row r's records.
template<typename PieceDone, typename EachRow>
bool writeGrid(const StringGrid &grid, QByteArray &out, PieceDone pieceDone, EachRow eachRow)
{
    const QVector<int> columns = SavedColumns(grid);
    const int rows = grid.rowCount();
    Writer w(out);

    QStringList widths, heights;
    for (int c : columns)
        widths << QString::number(columnWidth(grid, c));
    // The format has a height for each row, and each gets the same default.
    for (int r = 0; r < rows; ++r)
        heights << QString::number(DefaultRowHeight);
    w.beginRecord(QLatin1String("TGridPropIO"));
    w.integer(QLatin1String("ColCount"), columns.size());
    w.integer(QLatin1String("RowCount"), rows);
    w.text(QLatin1String("ColWidths"), widths.join(QLatin1Char(',')));
    w.text(QLatin1String("RowHeights"), heights.join(QLatin1Char(',')));
    w.boolean(QLatin1String("FullGrid"), true);
    w.integer(QLatin1String("ID"), 0);
    w.endRecord();
    if (!pieceDone(0, rows))
        return false;

    // The property and graphic records of a cell depend only on its brush and image: each kind is
    // written once and copied after.
    QHash<QPair<qint32, int>, QByteArray> extras;
    // The answer refers into the hash and may not survive the next insertion, so it is copied out
    // at once. A thousand rows of one colour without images need a single entry, under that brush
    // and image -1.
    auto extraRecords = [&](qint32 brush, int image) -> const QByteArray & {
        const QPair<qint32, int> key(brush, image);
        auto it = extras.find(key);
        if (it == extras.end()) {
            QByteArray bytes;
            Writer extra(bytes);
            writeProps(extra, brush, image >= 0);
            if (image >= 0)
                writeImageGraphic(extra, image);
            it = extras.insert(key, bytes);
        }
        return *it;
    };

    for (int r = 0; r < rows; ++r) {
        eachRow(r, [&] {
            const QColor rowColor = grid.rowColor(r);
            const qint32 brush = toTColor(rowColor);
            for (int i = 0; i < columns.size(); ++i) {
                const int c = columns.at(i);
                const int image = grid.cellImage(c, r);
                // A cell in a row without a colour and without an image gets no further records.
                // With an image only, the brush is clNone, which loading passes over.
                const bool hasProps = rowColor.isValid() || image >= 0;
                w.beginRecord(QLatin1String("TGridCellIO"));
                // The file holds the position among the saved columns, not the grid's column;
                // LoadFromBytes goes back through the list from ReadColumns.
                w.integer(QLatin1String("Col"), i);
                w.integer(QLatin1String("Row"), r);
                // An empty cell still gets its record, just without this property, so the number
                // of records matches the header's rows times columns.
                w.text(QLatin1String("Cell"), grid.cellView(c, r));
                w.boolean(QLatin1String("HasProp"), hasProps);
                w.endRecord();
                if (hasProps)
                    out.append(extraRecords(brush, image));
            }
        });
        if (!pieceDone(r + 1, rows))
            return false;
    }
    return true;
}

} // namespace

QByteArray SaveToBytes(const StringGrid &grid, QString *error)
{
    if (tooLarge(grid)) {
        if (error)
            *error = tooLargeMessage();
        return QByteArray();
    }
    QByteArray out;
    // A rough guess of 40 bytes a cell to save regrowing; longer contents simply make the array
    // grow. The cast comes first so that the product is not worked out in int.
    out.reserve(qsizetype(grid.rowCount()) * grid.colCount() * 40 + 256);
    // Nothing can stop this run, as the first callback answers true each time, so the result is
    // not looked at.
    writeGrid(
        grid, out, [](int, int) { return true; }, [](int, const auto &write) { write(); });
    return out;
}

// An empty answer means the number is allowed; exactly MaxRowsOrColumns rows still pass. It needs
// only a count, not a grid.
QString TooManyRowsRefusal(qint64 rows)
{
    return rows > MaxRowsOrColumns ? tooLargeMessage() : QString();
}

FileResult SaveToBinFile(const StringGrid &grid, const QString &path, const ProgressPart &progress)
{
    // Tested before the stream is made, so a grid that is too large does not touch the file.
    if (tooLarge(grid))
        return FileResult::failure(tooLargeMessage());
    fileops::SaveStream file(path);
    const int rows = grid.rowCount();
    // The records are built in the stream's own buffer, and pieceDone tells it after the header
    // and after each row that a piece is complete.
    const bool whole = writeGrid(
        grid, file.buffer(),
        [&](int done, int) {
            file.pieceDone();
            return progress.at(done, rows);
        },
        [&](int r, const auto &write) {
            // A long row's records are made and sent to the file on a thread of their own.
            RowWriting::WriteRow(grid.rowChars(r), r, rows, progress, [&] {
                write();
                file.pieceDone();
            });
        });
    // commit is reached only when the header and every row were written.
    return whole ? file.commit() : ProgressPart::cancelledResult();
}

namespace {

// A long cell text kept as the file's bytes (CellEntry::textBytes), decoded a piece of about
// ReadPieceBytes() bytes at a time as the reader decodes a text whole: UTF-8 as QString::fromUtf8
// does (a byte-order mark at the text's start dropped, one kept within it), UTF-16 little-endian.
// A UTF-8 piece ends before a character's first byte (or three bytes on, inside a run of bytes that
// no character begins), so that the pieces give what the whole gives.
class LongTextPieces {
public:
    // The piece size is at least 4 and made even, so 4097 becomes 4096 and a UTF-16 unit is not
    // cut in half. A surrogate pair may fall into two pieces, which does no harm as the units are
    // copied unchanged.
    LongTextPieces(QByteArrayView bytes, bool wide)
        : m_bytes(bytes)
        , m_wide(wide)
        , m_piece(std::max<qsizetype>(ReadPieceBytes(), 4) & ~qsizetype(1))
    {
    }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    // The bytes decoded so far.
    qsizetype done() const { return m_at; }
    // The most characters the text can give.
    qsizetype mostChars() const { return m_wide ? m_bytes.size() / 2 : m_bytes.size(); }
    QString next()
    {
        qsizetype end = std::min(m_at + m_piece, m_bytes.size());
        // Bytes of the form 10xxxxxx continue a character, so the end moves past them. With pieces
        // of 4 and the bytes 61 62 63 E2 82 AC, the cut would fall after E2; it moves on by two
        // and keeps the character whole.
        if (!m_wide)
            for (int more = 0; more < 3 && end < m_bytes.size() && (uchar(m_bytes[end]) & 0xC0) == 0x80; ++more)
                ++end;
        const QByteArrayView part = m_bytes.sliced(m_at, end - m_at);
        // Has to be noted before m_at moves on.
        const bool first = m_at == 0;
        m_at = end;
        if (m_wide)
            return WideText(part);
        if (first)
            return QString::fromUtf8(part);
        // A later piece that happens to begin with EF BB BF is in the middle of the text, so the
        // decoder keeps that character, where fromUtf8 would drop it.
        return m_decoder(part);
    }

private:
    QByteArrayView m_bytes;
    bool m_wide;
    qsizetype m_piece;
    qsizetype m_at = 0;
    QStringDecoder m_decoder {QStringDecoder::Utf8,
                              QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

// Loads a cell's long text (CellEntry::textBytes, textWide) into (col, row) a piece at a time, calling
// between(bytes decoded) before each further piece, so that no one step decodes or writes much: in place when
// the cell goes after the row's others (the row's room for it taken once), else into a text of its
// own set whole at the end. False once between() gave false.
template<typename Between>
bool loadLongText(StringGrid &grid, int col, int row, QByteArrayView bytes, bool wide, Between &&between)
{
    LongTextPieces pieces(bytes, wide);
    // Settled once, before the first piece goes in, and kept for the whole text, as the two ways
    // of loading cannot be mixed.
    const bool inPlace = grid.loadsAtRowEnd(col, row);
    QString whole;
    if (inPlace)
        grid.reserveForCells(row, pieces.mostChars());
    else
        whole.reserve(pieces.mostChars());
    for (bool first = true; !pieces.atEnd(); first = false) {
        // When stopped here, a cell loaded in place keeps the pieces it has so far, while one that
        // was to be set whole is not changed.
        if (!first && !between(pieces.done()))
            return false;
        const QString part = pieces.next();
        if (!inPlace)
            whole.append(part);
        else if (first)
            grid.loadCell(col, row, part);
        else
            grid.appendToCell(col, row, part);
    }
    if (!inPlace)
        grid.setCell(col, row, whole);
    return true;
}

} // namespace

// data must stay valid for the whole call, as long texts are decoded from it only when their row
// is loaded. A header that is refused leaves the grid untouched. Later damage or a Cancel does
// not: what was loaded by then stays.
FileResult LoadFromBytes(StringGrid &grid, QByteArrayView data, const ProgressPart &progress)
{
    Reader reader(data);
    Header header;
    if (!reader.readHeader(header))
        return FileResult::failure(reader.error());

    const QVector<int> columns = CsvFile::ReadColumns(grid);
    // Each return from here on has to go through endUpdate, either at the end or in cancelled().
    grid.beginUpdate();
    // A full grid replaces the old contents. Any other file is laid over them, with its first cell
    // at the grid's first position.
    if (header.fullGrid) {
        grid.clear();
        grid.clearCellImages();
        grid.clearRowColors();
    }
    grid.setRowCount(std::max(1, header.rowCount));
    // Widths by position; entries that are no width are passed over.
    const QStringList widths = header.colWidths.split(QLatin1Char(','));
    // The shortest of the list, the grid's columns and the header's count ends the loop.
    // "64,abc,120" sets the first and third width; an empty list splits into one empty entry,
    // which is no number.
    for (int j = 0; j < widths.size() && j < columns.size() && j < header.colCount; ++j) {
        bool ok = false;
        const int w = widths.at(j).trimmed().toInt(&ok);
        const int pos = grid.positionOfColumn(columns.at(j));
        if (ok && w >= 0 && w <= 10000 && pos >= 0)
            grid.setColWidth(pos, w);
    }

    // The place in the file told last (a long text's pieces lie before the cells read after it).
    qint64 told = 0;
    const auto tell = [&](qint64 position) {
        // Keeps the progress from going back. When the next row's first cell has been read up to
        // 5000 and a long text of the row before lies at 3000, 5000 is told again.
        told = std::max(told, position);
        return progress.at(told, data.size());
    };
    // A row's texts go into the grid once the row's cells are read, in the order of their columns,
    // so that no cell is put before a long one (which would move it whole): the file's positions
    // may lead to columns in another order (the shown columns come first, then the hidden ones). A
    // long text goes in a piece at a time, its place in the file told between.
    struct RowText {
        int col;
        QString text;
        QByteArrayView bytes;
        bool wide;
    };
    std::vector<RowText> rowTexts;
    // The row that the gathered texts belong to; -1 until the first cell that fits.
    int textRow = -1;
    const auto loadRowTexts = [&] {
        // The sort is stable, so if a row names a column twice, the later text in the file is
        // loaded last.
        std::stable_sort(rowTexts.begin(), rowTexts.end(),
                         [](const RowText &a, const RowText &b) { return a.col < b.col; });
        for (const RowText &t : rowTexts) {
            // Turns the view back into an offset in the file, to which the decoded bytes are added
            // for the progress.
            const qsizetype at = t.bytes.data() - data.data();
            if (t.bytes.isEmpty())
                grid.loadCell(t.col, textRow, t.text);
            else if (!loadLongText(grid, t.col, textRow, t.bytes, t.wide,
                                   [&](qsizetype done) { return tell(at + done); }))
                return false;
        }
        rowTexts.clear();
        return true;
    };
    const auto cancelled = [&grid] {
        grid.endUpdate();
        return ProgressPart::cancelledResult();
    };

    CellEntry cell;
    bool first = true;
    int originCol = 0, originRow = 0;
    for (qint64 cells = 0; reader.nextCell(cell); ++cells) {
        // Asked at the first cell and then at every 64th, which keeps the cost per cell low.
        if ((cells & 63) == 0 && !tell(reader.position()))
            return cancelled();
        // A partial grid is moved so that its first cell lands at position 0, row 0: if that cell
        // is column 2, row 5, then column 3, row 6 goes to position 1, row 1.
        if (first && !header.fullGrid) {
            originCol = cell.col;
            originRow = cell.row;
        }
        first = false;
        const int pos = cell.col - originCol;
        const int row = cell.row - originRow;
        // Cells outside the grid are dropped without an error, and so are negative positions,
        // which also arise when a cell lies left of or above the first one.
        if (pos < 0 || pos >= columns.size() || row < 0 || row >= grid.rowCount())
            continue;
        const int col = columns.at(pos);
        // A change of row loads the texts gathered for the row before. This must come before
        // textRow is set, since loadRowTexts writes to that row.
        if (row != textRow && !loadRowTexts())
            return cancelled();
        textRow = row;
        rowTexts.push_back(RowText {col, cell.text, cell.textBytes, cell.textWide});
        if (!cell.hasProps)
            continue;
        const qint32 brush = cell.props.brushColor;
        // Only plain colours, with a top byte of 0, are taken; clWindow, 0xFF000005, is not.
        // 0x563412 gives red 0x12, green 0x34, blue 0x56. The colour belongs to the whole row, so
        // the last coloured cell of a row decides.
        if (brush != clNone && brush != clDefault && (quint32(brush) & 0xFF000000u) == 0)
            grid.setRowColor(row, QColor(brush & 0xFF, (brush >> 8) & 0xFF, (brush >> 16) & 0xFF));
        // Other kinds of graphic are read but not shown in the grid, and an index outside 0 to 999
        // is passed over.
        if (cell.hasGraphic && cell.graphic.cellType == ctImageList && cell.graphic.cellIndex >= 0
            && cell.graphic.cellIndex < 1000)
            grid.setCellImage(col, row, cell.graphic.cellIndex);
    }
    // No further row comes to trigger the loading of the last one, so it is done here, also when
    // the reading stopped on damage.
    if (!loadRowTexts())
        return cancelled();
    grid.endUpdate();
    grid.reportCellsChanged(QRect(QPoint(0, 0), QPoint(grid.colCount(), grid.rowCount())));
    // The loop ends the same way at the end of the data and on damage, and only the error text
    // tells them apart.
    if (!reader.error().isEmpty())
        return FileResult::failure(reader.error());
    return FileResult::success();
}

FileResult LoadFromBinFile(StringGrid &grid, const QString &path)
{
    ReadProgress progress(path);
    // The file's bytes are the first third of the progress, its cells the rest.
    const ProgressPart whole(&progress);
    // Has to live until LoadFromBytes returns, because the long texts are views into it.
    QByteArray bytes;
    const FileResult read = ReadWholeFileInPieces(path, MaxFileBytes, &bytes, whole.part(0, 1.0 / 3));
    if (!read)
        return read;
    // An empty file gets the message for a failed read here; LoadFromBytes would report an invalid
    // format.
    if (bytes.isEmpty())
        return FileResult::failure(QStringLiteral("Stream read error"));
    return LoadFromBytes(grid, bytes, whole.part(1.0 / 3, 1));
}

} // namespace BinaryGridFile
