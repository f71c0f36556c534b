#include "formats/xls_formula.h"

#include "formats/xls_records.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// What a function gives.
enum class Gives : quint8 {
    Number,
    Text,
    Boolean,
    Error,
    Branches, // IF: its second and third arguments (FALSE without a third)
    Choice,   // CHOOSE: its arguments after the first
    Lookup,   // LOOKUP, INDEX, HLOOKUP, VLOOKUP: the cells they look in
    Anything,
};

struct Function {
    quint16 id;
    qint8 arguments; // a fixed count (tFunc), or -1 when it takes a count of its own (tFuncVar)
    Gives gives;
};

constexpr Gives N = Gives::Number, T = Gives::Text, B = Gives::Boolean, Branches = Gives::Branches,
                Choice = Gives::Choice, Lookup = Gives::Lookup, Anything = Gives::Anything, Error = Gives::Error;

// The worksheet functions by their numbers in the file; one missing may give anything.
// clang-format off
constexpr Function Functions[] = {
    {0, -1, N},          {1, -1, Branches},   {2, 1, B},           // COUNT, IF, ISNA
    {3, 1, B},           {4, -1, N},          {5, -1, N},          // ISERROR, SUM, AVERAGE
    {6, -1, N},          {7, -1, N},          {8, -1, N},          // MIN, MAX, ROW
    {9, -1, N},          {10, 0, Error},      {11, -1, N},         // COLUMN, NA, NPV
    {12, -1, N},         {13, -1, T},         {14, -1, T},         // STDEV, DOLLAR, FIXED
    {15, 1, N},          {16, 1, N},          {17, 1, N},          // SIN, COS, TAN
    {18, 1, N},          {19, 0, N},          {20, 1, N},          // ATAN, PI, SQRT
    {21, 1, N},          {22, 1, N},          {23, 1, N},          // EXP, LN, LOG10
    {24, 1, N},          {25, 1, N},          {26, 1, N},          // ABS, INT, SIGN
    {27, 2, N},          {28, -1, Lookup},    {29, -1, Lookup},    // ROUND, LOOKUP, INDEX
    {30, 2, T},          {31, 3, T},          {32, 1, N},          // REPT, MID, LEN
    {33, 1, N},          {34, 0, B},          {35, 0, B},          // VALUE, TRUE, FALSE
    {36, -1, B},         {37, -1, B},         {38, 1, B},          // AND, OR, NOT
    {39, 2, N},          {40, 3, N},          {41, 3, N},          // MOD, DCOUNT, DSUM
    {42, 3, N},          {43, 3, N},          {44, 3, N},          // DAVERAGE, DMIN, DMAX
    {45, 3, N},          {46, -1, N},         {47, 3, N},          // DSTDEV, VAR, DVAR
    {48, 2, T},          {49, -1, N},         {50, -1, N},         // TEXT, LINEST, TREND
    {51, -1, N},         {52, -1, N},         {56, -1, N},         // LOGEST, GROWTH, PV
    {57, -1, N},         {58, -1, N},         {59, -1, N},         // FV, NPER, PMT
    {60, -1, N},         {61, 3, N},          {62, -1, N},         // RATE, MIRR, IRR
    {63, 0, N},          {64, -1, N},         {65, 3, N},          // RAND, MATCH, DATE
    {66, 3, N},          {67, 1, N},          {68, 1, N},          // TIME, DAY, MONTH
    {69, 1, N},          {70, -1, N},         {71, 1, N},          // YEAR, WEEKDAY, HOUR
    {72, 1, N},          {73, 1, N},          {74, 0, N},          // MINUTE, SECOND, NOW
    {75, 1, N},          {76, 1, N},          {77, 1, N},          // AREAS, ROWS, COLUMNS
    {78, -1, Anything},  {82, -1, N},         {83, 1, Anything},   // OFFSET, SEARCH, TRANSPOSE
    {86, 1, N},          {97, 2, N},          {98, 1, N},          // TYPE, ATAN2, ASIN
    {99, 1, N},          {100, -1, Choice},   {101, -1, Lookup},   // ACOS, CHOOSE, HLOOKUP
    {102, -1, Lookup},   {105, 1, B},         {109, -1, N},        // VLOOKUP, ISREF, LOG
    {111, 1, T},         {112, 1, T},         {113, 1, T},         // CHAR, LOWER, UPPER
    {114, 1, T},         {115, -1, T},        {116, -1, T},        // PROPER, LEFT, RIGHT
    {117, 2, B},         {118, 1, T},         {119, 4, T},         // EXACT, TRIM, REPLACE
    {120, -1, T},        {121, 1, N},         {124, -1, N},        // SUBSTITUTE, CODE, FIND
    {125, -1, Anything}, {126, 1, B},         {127, 1, B},         // CELL, ISERR, ISTEXT
    {128, 1, B},         {129, 1, B},         {130, 1, T},         // ISNUMBER, ISBLANK, T
    {131, 1, N},         {140, 1, N},         {141, 1, N},         // N, DATEVALUE, TIMEVALUE
    {142, 3, N},         {143, 4, N},         {144, -1, N},        // SLN, SYD, DDB
    {148, -1, Anything}, {162, 1, T},         {163, 1, N},         // INDIRECT, CLEAN, MDETERM
    {164, 1, N},         {165, 2, N},         {167, -1, N},        // MINVERSE, MMULT, IPMT
    {168, -1, N},        {169, -1, N},        {183, -1, N},        // PPMT, COUNTA, PRODUCT
    {184, 1, N},         {189, 3, N},         {190, 1, B},         // FACT, DPRODUCT, ISNONTEXT
    {193, -1, N},        {194, -1, N},        {195, 3, N},         // STDEVP, VARP, DSTDEVP
    {196, 3, N},         {197, -1, N},        {198, 1, B},         // DVARP, TRUNC, ISLOGICAL
    {199, 3, N},         {204, -1, T},        {205, -1, N},        // DCOUNTA, USDOLLAR, FINDB
    {206, -1, N},        {207, 4, T},         {208, -1, T},        // SEARCHB, REPLACEB, LEFTB
    {209, -1, T},        {210, 3, T},         {211, 1, N},         // RIGHTB, MIDB, LENB
    {212, 2, N},         {213, 2, N},         {214, 1, T},         // ROUNDUP, ROUNDDOWN, ASC
    {215, 1, T},         {216, -1, N},        {219, -1, T},        // DBCS, RANK, ADDRESS
    {220, -1, N},        {221, 0, N},         {222, -1, N},        // DAYS360, TODAY, VDB
    {227, -1, N},        {228, -1, N},        {229, 1, N},         // MEDIAN, SUMPRODUCT, SINH
    {230, 1, N},         {231, 1, N},         {232, 1, N},         // COSH, TANH, ASINH
    {233, 1, N},         {234, 1, N},         {235, 3, Anything},  // ACOSH, ATANH, DGET
    {244, 1, T},         {247, -1, N},        {252, 2, N},         // INFO, DB, FREQUENCY
    {261, 1, N},         {269, -1, N},        {270, -1, N},        // ERROR.TYPE, AVEDEV, BETADIST
    {271, 1, N},         {272, -1, N},        {273, 4, N},         // GAMMALN, BETAINV, BINOMDIST
    {274, 2, N},         {275, 2, N},         {276, 2, N},         // CHIDIST, CHIINV, COMBIN
    {277, 3, N},         {278, 3, N},         {279, 1, N},         // CONFIDENCE, CRITBINOM, EVEN
    {280, 3, N},         {281, 3, N},         {282, 3, N},         // EXPONDIST, FDIST, FINV
    {283, 1, N},         {284, 1, N},         {285, 2, N},         // FISHER, FISHERINV, FLOOR
    {286, 4, N},         {287, 3, N},         {288, 2, N},         // GAMMADIST, GAMMAINV, CEILING
    {289, 4, N},         {290, 3, N},         {291, 3, N},         // HYPGEOMDIST, LOGNORMDIST, LOGINV
    {292, 3, N},         {293, 4, N},         {294, 1, N},         // NEGBINOMDIST, NORMDIST, NORMSDIST
    {295, 3, N},         {296, 1, N},         {297, 3, N},         // NORMINV, NORMSINV, STANDARDIZE
    {298, 1, N},         {299, 2, N},         {300, 3, N},         // ODD, PERMUT, POISSON
    {301, 3, N},         {302, 4, N},         {303, 2, N},         // TDIST, WEIBULL, SUMXMY2
    {304, 2, N},         {305, 2, N},         {306, 2, N},         // SUMX2MY2, SUMX2PY2, CHITEST
    {307, 2, N},         {308, 2, N},         {309, 3, N},         // CORREL, COVAR, FORECAST
    {310, 2, N},         {311, 2, N},         {312, 2, N},         // FTEST, INTERCEPT, PEARSON
    {313, 2, N},         {314, 2, N},         {315, 2, N},         // RSQ, STEYX, SLOPE
    {316, 4, N},         {317, -1, N},        {318, -1, N},        // TTEST, PROB, DEVSQ
    {319, -1, N},        {320, -1, N},        {321, -1, N},        // GEOMEAN, HARMEAN, SUMSQ
    {322, -1, N},        {323, -1, N},        {324, -1, N},        // KURT, SKEW, ZTEST
    {325, 2, N},         {326, 2, N},         {327, 2, N},         // LARGE, SMALL, QUARTILE
    {328, 2, N},         {329, -1, N},        {330, -1, N},        // PERCENTILE, PERCENTRANK, MODE
    {331, 2, N},         {332, 2, N},         {336, -1, T},        // TRIMMEAN, TINV, CONCATENATE
    {337, 2, N},         {342, 1, N},         {343, 1, N},         // POWER, RADIANS, DEGREES
    {344, -1, N},        {345, -1, N},        {346, 2, N},         // SUBTOTAL, SUMIF, COUNTIF
    {347, 1, N},         {350, 4, N},         {351, 3, N},         // COUNTBLANK, ISPMT, DATEDIF
    {352, 1, T},         {353, 2, T},         {354, -1, T},        // DATESTRING, NUMBERSTRING, ROMAN
    {358, -1, Anything}, {359, -1, Anything}, {360, 1, T},         // GETPIVOTDATA, HYPERLINK, PHONETIC
    {361, -1, N},        {362, -1, N},        {363, -1, N},        // AVERAGEA, MAXA, MINA
    {364, -1, N},        {365, -1, N},        {366, -1, N},        // STDEVPA, VARPA, STDEVA
    {367, -1, N},        {368, 1, T},                              // VARA, BAHTTEXT
};
// clang-format on

const Function *functionOf(quint16 id)
{
    const auto f = std::lower_bound(std::cbegin(Functions), std::cend(Functions), id,
                                    [](const Function &a, quint16 b) { return a.id < b; });
    return f != std::cend(Functions) && f->id == id ? f : nullptr;
}

constexpr quint16 FunctionIf = 1, FunctionLookup = 28, FunctionIndex = 29, FunctionHLookup = 101, FunctionVLookup = 102,
                  FunctionExternal = 255;

// Deeper than this, through names, shared formulas and the formula cells references lead to, a
// formula may give anything.
constexpr int MaxDepth = 8;

// The bytes after the first of the token at rgce[at]; -1 when the token is not one read here.
qsizetype tokenBytes(QByteArrayView rgce, qsizetype at, bool biff8)
{
    const quint8 ptg = quint8(rgce[at]);
    const auto byte = [&](qsizetype i) { return at + i < rgce.size() ? quint8(rgce[at + i]) : -1; };
    if (ptg >= 0x03 && ptg <= 0x16)
        return 0; // operators, parentheses, a missing argument
    switch (ptg) {
    case 0x01: // tExp
    case 0x02: // tTbl
        return 4;
    case 0x17: { // tStr: a count of characters, in BIFF8 8-bit or 16-bit by a byte of flags
        const int count = byte(1);
        if (count < 0)
            return -1;
        if (!biff8)
            return 1 + count;
        const int flags = byte(2);
        return flags < 0 ? -1 : 2 + count * ((flags & 1) ? 2 : 1);
    }
    case 0x19: { // tAttr: its kind and a 16-bit value, CHOOSE's offsets after it
        if (at + 4 > rgce.size())
            return -1;
        const quint8 kind = quint8(rgce[at + 1]);
        return (kind & 0x04) ? 3 + 2 * (qsizetype(XlsU16(rgce, at + 2)) + 1) : 3;
    }
    case 0x1C: // tErr
    case 0x1D: // tBool
        return 1;
    case 0x1E: // tInt
        return 2;
    case 0x1F: // tNum
        return 8;
    default:
        break;
    }
    if (ptg < 0x20 || ptg >= 0x80)
        return -1;
    switch (ptg & 0x1F) {
    case 0x00: // tArray
        return 7;
    case 0x01: // tFunc
    case 0x09: // tMemFunc
    case 0x0E: // tMemAreaN
    case 0x0F: // tMemNoMemN
        return 2;
    case 0x02: // tFuncVar
        return 3;
    case 0x03: // tName
        return biff8 ? 4 : 14;
    case 0x04: // tRef
    case 0x0A: // tRefErr
    case 0x0C: // tRefN
        return biff8 ? 4 : 3;
    case 0x05: // tArea
    case 0x0B: // tAreaErr
    case 0x0D: // tAreaN
        return biff8 ? 8 : 6;
    case 0x06: // tMemArea
    case 0x07: // tMemErr
    case 0x08: // tMemNoMem
        return 6;
    case 0x19: // tNameX
        return biff8 ? 6 : 24;
    case 0x1A: // tRef3d
    case 0x1C: // tRefErr3d
        return biff8 ? 6 : 17;
    case 0x1B: // tArea3d
    case 0x1D: // tAreaErr3d
        return biff8 ? 10 : 20;
    default:
        return -1;
    }
}

// A value on the formula's stack.
struct Operand {
    XlsResultKinds kinds = XlsAnyResult;
    bool area = false; // a rectangle of cells, whose kinds its cells tell
    int sheet = 0, firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    int constant = -1;      // a whole number the formula writes (tInt)
    int name = 0;           // a name (tName, tNameX), by its number from 1
    int nameReference = -1; // an external name's index into the table of references (tNameX)
};

class Evaluation {
public:
    Evaluation(const XlsFormulaPlace &place, XlsFormulaCells *cells, int depth)
        : m_place(place)
        , m_cells(cells)
        , m_depth(depth)
    {
    }

    XlsResultKinds run(QByteArrayView rgce)
    {
        if (m_depth > MaxDepth)
            return XlsAnyResult;
        for (qsizetype at = 0; at < rgce.size();) {
            const qsizetype bytes = tokenBytes(rgce, at, m_place.biff8);
            if (bytes < 0 || at + 1 + bytes > rgce.size() || !token(rgce, at))
                return XlsAnyResult;
            at += 1 + bytes;
        }
        return m_stack.size() == 1 ? kindsOf(m_stack[0]) : XlsAnyResult;
    }

private:
    XlsResultKinds kindsOf(const Operand &o)
    {
        if (!o.area)
            return o.kinds;
        if (!m_cells)
            return XlsAnyResult;
        return m_cells->areaKinds(o.sheet, o.firstRow, o.firstCol, o.lastRow, o.lastCol, m_depth + 1);
    }

    void push(XlsResultKinds kinds) { m_stack.append(Operand {kinds}); }

    // Takes count operands off the stack into args; false when it holds fewer.
    bool pop(qsizetype count, QVarLengthArray<Operand, 8> &args)
    {
        if (count > m_stack.size())
            return false;
        args.clear();
        for (qsizetype i = m_stack.size() - count; i < m_stack.size(); ++i)
            args.append(m_stack[i]);
        m_stack.resize(m_stack.size() - count);
        return true;
    }

    // A row or column of a reference: relative ones (of a shared formula: tRefN, tAreaN) count from
    // the formula's cell, going round the sheet's edge as the format does.
    int rowOf(int stored, bool relative) const
    {
        const int rows = m_place.biff8 ? 65536 : 16384;
        if (!relative)
            return stored;
        const int offset = m_place.biff8 ? int(qint16(quint16(stored))) : (stored & 0x2000 ? stored - 0x4000 : stored);
        return ((m_place.row + offset) % rows + rows) % rows;
    }
    int colOf(int stored, bool relative) const
    {
        return relative ? ((m_place.col + int(qint8(quint8(stored)))) % 256 + 256) % 256 : stored;
    }

    // A reference to a cell or a rectangle of cells of sheet: rows and columns as stored, with the
    // flags that make them relative, in the width of the file's version.
    void pushArea(int sheet, QByteArrayView d, bool area, bool relativeForm)
    {
        Operand o;
        o.area = sheet >= 0;
        o.sheet = sheet;
        const bool biff8 = m_place.biff8;
        int rows[2], cols[2];
        bool rowRel[2], colRel[2];
        for (int i = 0; i < (area ? 2 : 1); ++i) {
            const quint16 rw = XlsU16(d, 2 * i);
            if (biff8) {
                const quint16 col = XlsU16(d, (area ? 4 : 2) + 2 * i);
                rows[i] = rw;
                cols[i] = col & 0x3FFF;
                rowRel[i] = relativeForm && (col & 0x8000);
                colRel[i] = relativeForm && (col & 0x4000);
            } else {
                rows[i] = rw & 0x3FFF;
                cols[i] = quint8(d[(area ? 4 : 2) + i]);
                rowRel[i] = relativeForm && (rw & 0x8000);
                colRel[i] = relativeForm && (rw & 0x4000);
            }
            rows[i] = rowOf(rows[i], rowRel[i]);
            cols[i] = colOf(cols[i], colRel[i]);
        }
        if (!area) {
            rows[1] = rows[0];
            cols[1] = cols[0];
        }
        o.firstRow = std::min(rows[0], rows[1]);
        o.lastRow = std::max(rows[0], rows[1]);
        o.firstCol = std::min(cols[0], cols[1]);
        o.lastCol = std::max(cols[0], cols[1]);
        m_stack.append(o);
    }

    // The sheet a 3-D reference names (d: its data after the token's byte), -1 when another
    // workbook's or several; moves d past the sheet's part.
    int sheet3d(QByteArrayView &d) const
    {
        if (m_place.biff8) {
            const int reference = XlsU16(d, 0);
            d = d.sliced(2);
            return m_cells ? m_cells->referencedSheet(reference) : -1;
        }
        // BIFF5: a negative index is this workbook, whose sheets the reference numbers itself.
        const qint16 index = qint16(XlsU16(d, 0));
        const int first = qint16(XlsU16(d, 10)), last = qint16(XlsU16(d, 12));
        d = d.sliced(14);
        return index < 0 && first == last && first >= 0 ? first : -1;
    }

    XlsResultKinds nested(QByteArrayView rgce, const XlsFormulaPlace &place)
    {
        return rgce.isEmpty() ? XlsAnyResult : Evaluation(place, m_cells, m_depth + 1).run(rgce);
    }

    bool function(quint16 id, qsizetype count)
    {
        QVarLengthArray<Operand, 8> args;
        if (!pop(count, args))
            return false;
        if (id & 0x8000) { // a command's equivalent
            push(XlsAnyResult);
            return true;
        }
        if (id == FunctionExternal) {
            // An add-in function, named by its first argument: IFERROR gives its value or the other.
            XlsResultKinds kinds = XlsAnyResult;
            if (!args.isEmpty() && args[0].name > 0 && m_cells) {
                const QString name = args[0].nameReference < 0
                                         ? m_cells->nameText(args[0].name)
                                         : m_cells->externalNameText(args[0].nameReference, args[0].name);
                if ((name.compare(QLatin1String("_xlfn.IFERROR"), Qt::CaseInsensitive) == 0
                     || name.compare(QLatin1String("IFERROR"), Qt::CaseInsensitive) == 0)
                    && args.size() == 3)
                    kinds = kindsOf(args[1]) | kindsOf(args[2]);
            }
            push(kinds);
            return true;
        }
        const Function *f = functionOf(id);
        XlsResultKinds kinds = XlsAnyResult;
        switch (f ? f->gives : Gives::Anything) {
        case Gives::Number:
            kinds = XlsNumberResult;
            break;
        case Gives::Text:
            kinds = XlsTextResult;
            break;
        case Gives::Boolean:
            kinds = XlsBooleanResult;
            break;
        case Gives::Error:
            kinds = 0;
            break;
        case Gives::Branches:
            if (args.size() >= 2)
                kinds = kindsOf(args[1]) | (args.size() >= 3 ? kindsOf(args[2]) : XlsBooleanResult);
            break;
        case Gives::Choice:
            if (args.size() >= 2) {
                kinds = 0;
                for (qsizetype i = 1; i < args.size(); ++i)
                    kinds |= kindsOf(args[i]);
            }
            break;
        case Gives::Lookup:
            kinds = lookup(id, args);
            break;
        case Gives::Anything:
            break;
        }
        push(kinds);
        return true;
    }

    // What a lookup gives: the cells of the column (VLOOKUP) or row (HLOOKUP) it takes from, when
    // the formula writes its number, else of the whole table; LOOKUP its last argument's cells, INDEX
    // its first's.
    XlsResultKinds lookup(quint16 id, const QVarLengthArray<Operand, 8> &args)
    {
        if (args.isEmpty())
            return XlsAnyResult;
        if (id == FunctionIndex)
            return kindsOf(args[0]);
        if (id == FunctionLookup)
            return args.size() >= 2 ? kindsOf(args.back()) : XlsAnyResult;
        if (args.size() < 3)
            return XlsAnyResult;
        Operand table = args[1];
        const int n = args[2].constant;
        if (table.area && n >= 1) {
            if (id == FunctionVLookup && table.firstCol + n - 1 <= table.lastCol)
                table.firstCol = table.lastCol = table.firstCol + n - 1;
            else if (id == FunctionHLookup && table.firstRow + n - 1 <= table.lastRow)
                table.firstRow = table.lastRow = table.firstRow + n - 1;
        }
        return kindsOf(table);
    }

    // Takes the token at rgce[at] (whole in rgce); false when the formula cannot be read on.
    bool token(QByteArrayView rgce, qsizetype at)
    {
        const quint8 ptg = quint8(rgce[at]);
        const QByteArrayView d = rgce.sliced(at + 1);
        QVarLengthArray<Operand, 8> args;
        if (ptg >= 0x03 && ptg <= 0x14) {
            if (ptg == 0x12 || ptg == 0x13 || ptg == 0x14) { // unary plus, minus, percent
                if (m_stack.isEmpty())
                    return false;
                if (ptg != 0x12)
                    m_stack.back() = Operand {XlsNumberResult};
                return true;
            }
            if (!pop(2, args))
                return false;
            if (ptg <= 0x07)
                push(XlsNumberResult); // + - * / ^
            else if (ptg == 0x08)
                push(XlsTextResult); // &
            else if (ptg <= 0x0E)
                push(XlsBooleanResult); // < <= = >= > <>
            else
                push(XlsAnyResult); // the intersection, union or range of references
            return true;
        }
        switch (ptg) {
        case 0x01: // tExp: the shared or array formula whose range begins at the cell given
            if (rgce.size() != 5 || !m_cells)
                return false;
            push(nested(m_cells->sharedTokens(m_place.sheet, XlsU16(d, 0), XlsU16(d, 2)), m_place));
            return true;
        case 0x02: // tTbl
            return false;
        case 0x15: // parentheses
            return true;
        case 0x16: // a missing argument
            push(XlsNumberResult);
            return true;
        case 0x17:
            push(XlsTextResult);
            return true;
        case 0x19: // tAttr: a SUM of one argument, or what leaves the stack as it is
            if (quint8(d[0]) & 0x10) {
                if (m_stack.isEmpty())
                    return false;
                m_stack.back() = Operand {XlsNumberResult};
            }
            return true;
        case 0x1C:
            push(0);
            return true;
        case 0x1D:
            push(XlsBooleanResult);
            return true;
        case 0x1E: {
            Operand o {XlsNumberResult};
            o.constant = XlsU16(d, 0);
            m_stack.append(o);
            return true;
        }
        case 0x1F:
            push(XlsNumberResult);
            return true;
        default:
            break;
        }
        switch (ptg & 0x1F) {
        case 0x00: // tArray
            push(XlsAnyResult);
            return true;
        case 0x01: { // tFunc: a fixed count of arguments
            const quint16 id = XlsU16(d, 0);
            const Function *f = functionOf(id & 0x7FFF);
            return f && f->arguments >= 0 && function(id, f->arguments);
        }
        case 0x02: // tFuncVar
            return function(XlsU16(d, 1), quint8(d[0]) & 0x7F);
        case 0x03: { // tName
            Operand o;
            o.name = XlsU16(d, 0);
            o.kinds = m_cells ? nested(m_cells->nameTokens(o.name), m_place) : XlsAnyResult;
            m_stack.append(o);
            return true;
        }
        case 0x19: { // tNameX
            Operand o;
            if (m_place.biff8) {
                o.nameReference = XlsU16(d, 0);
                o.name = XlsU16(d, 2);
            }
            m_stack.append(o);
            return true;
        }
        case 0x04:
        case 0x0C:
            pushArea(m_place.sheet, d, false, (ptg & 0x1F) == 0x0C);
            return true;
        case 0x05:
        case 0x0D:
            pushArea(m_place.sheet, d, true, (ptg & 0x1F) == 0x0D);
            return true;
        case 0x1A:
        case 0x1B: {
            QByteArrayView rest = d;
            const int sheet = sheet3d(rest);
            pushArea(sheet, rest, (ptg & 0x1F) == 0x1B, false);
            return true;
        }
        case 0x0A: // references to cells deleted
        case 0x0B:
        case 0x1C:
        case 0x1D:
            push(0);
            return true;
        case 0x06: // what leads to a reference worked out by the tokens after it
        case 0x07:
        case 0x08:
        case 0x09:
        case 0x0E:
        case 0x0F:
            return true;
        default:
            return false;
        }
    }

    XlsFormulaPlace m_place;
    XlsFormulaCells *m_cells;
    int m_depth;
    QVarLengthArray<Operand, 16> m_stack;
};

} // namespace

XlsResultKinds XlsFormulaResultKinds(QByteArrayView rgce, const XlsFormulaPlace &place, XlsFormulaCells *cells,
                                     int depth)
{
    return Evaluation(place, cells, depth).run(rgce);
}

QByteArrayView XlsFormulaTokens(QByteArrayView record)
{
    if (record.size() < 22)
        return QByteArrayView();
    return record.sliced(22, std::min<qsizetype>(XlsU16(record, 20), record.size() - 22));
}

XlsKeptNumber XlsKeptNumberOf(double kept, XlsResultKinds kinds, bool booleanStyle)
{
    if (kinds == 0) // errors alone: what else the file keeps is not known
        kinds = XlsAnyResult;
    if (booleanStyle && (kinds & XlsBooleanResult))
        return XlsKeptNumber::Boolean;
    if (!(kinds & XlsNumberResult)) {
        // A text is kept as 0: what is not 0 is a boolean's TRUE.
        const bool boolean = (kinds & XlsBooleanResult) && (kept != 0 || kinds == XlsBooleanResult);
        return boolean ? XlsKeptNumber::Boolean : XlsKeptNumber::Nothing;
    }
    if (kept == 0 && (kinds & XlsTextResult))
        return XlsKeptNumber::Nothing;
    return XlsKeptNumber::Number;
}

bool XlsSharedFormula(quint16 type, QByteArrayView record, int &row, int &col, QByteArrayView &tokens)
{
    // The range (first and last row, first and last column), then SHRFMLA's two bytes or ARRAY's
    // six, the count of the tokens and the tokens.
    const qsizetype at = type == XlsType::ShrFmla ? 10 : type == XlsType::Array ? 14 : 0;
    if (at == 0 || record.size() < at)
        return false;
    row = XlsU16(record, 0);
    col = quint8(record[4]);
    tokens = record.sliced(at, std::min<qsizetype>(XlsU16(record, at - 2), record.size() - at));
    return true;
}
