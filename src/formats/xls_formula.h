#pragma once

// What the parsed formula of an old binary workbook's FORMULA record (BIFF5 and BIFF8 .xls) gives,
// read only as far as telling what kind of value its result is: a number, a text, a boolean, or
// any of them. The formula is not worked out.

#include <QByteArrayView>
#include <QHash>
#include <QString>

// The kinds of value a formula's result may be, as bits: a number (a date too), a text, a boolean.
// No bit: only errors.
using XlsResultKinds = quint8;
inline constexpr XlsResultKinds XlsNumberResult = 1, XlsTextResult = 2, XlsBooleanResult = 4,
                                XlsAnyResult = XlsNumberResult | XlsTextResult | XlsBooleanResult;

// What the references of a formula lead to in its workbook. Sheets are numbered in the order of
// the workbook's tabs, from 0.
class XlsFormulaCells {
public:
    virtual ~XlsFormulaCells() = default;
    // The kinds the cells of a rectangle of sheet give (rows and columns inclusive; an empty cell a
    // number, 0); depth: how deep the formula asking is in the formulas that led to it.
    virtual XlsResultKinds areaKinds(int sheet, int firstRow, int firstCol, int lastRow, int lastCol, int depth) = 0;
    // The tokens of the shared or array formula whose range begins at row, col of sheet (the formula
    // a tExp token stands for); empty when the sheet holds none there.
    virtual QByteArrayView sharedTokens(int sheet, int row, int col) = 0;
    // A defined name (its number, from 1): its text and its formula's tokens.
    virtual QString nameText(int name) = 0;
    virtual QByteArrayView nameTokens(int name) = 0;
    // The text of an external name (a tNameX token: its index into the table of references, its
    // number from 1), as the names of add-in functions are kept.
    virtual QString externalNameText(int reference, int name) = 0;
    // The sheet of this workbook a BIFF8 3-D reference's index into the table of references names;
    // -1 for a sheet of another workbook, or several sheets.
    virtual int referencedSheet(int reference) = 0;
};

// Where a formula stands: its sheet, row and column (what its relative references count from).
struct XlsFormulaPlace {
    int sheet = 0;
    int row = 0;
    int col = 0;
    bool biff8 = true;
};

// What the result of the formula tokens rgce may be, by its operations and functions: texts,
// concatenations and text functions give texts, comparisons and logical functions booleans,
// arithmetic and the other functions numbers, IF and CHOOSE what their branches give. With cells,
// references (also 3-D ones and those of names), shared and array formulas (tExp) and the lookup
// functions give what the cells they lead to hold; without, they may give anything. Tokens that
// cannot be read, unknown functions and references into other workbooks may give anything. depth:
// how deep the formulas that led here go (beyond a few, anything).
XlsResultKinds XlsFormulaResultKinds(QByteArrayView rgce, const XlsFormulaPlace &place,
                                     XlsFormulaCells *cells = nullptr, int depth = 0);

// The tokens of a FORMULA record's formula (record: its data); empty when the record holds none.
QByteArrayView XlsFormulaTokens(QByteArrayView record);

// What the number a FORMULA record keeps as its result is, given what the formula may give
// (XlsFormulaResultKinds) and whether its cell style is a boolean's: the number, a boolean (TRUE
// when not 0), or nothing the file tells. LibreOffice keeps 0 and no STRING record for a text
// result of an array formula, and for every text result when it saves formulas without working
// them out again, then booleans as the numbers 1 and 0 too: a number is shown only where the file
// shows that the result is one.
enum class XlsKeptNumber { Number, Boolean, Nothing };
XlsKeptNumber XlsKeptNumberOf(double kept, XlsResultKinds kinds, bool booleanStyle);
// Whether what a formula keeps can tell its kind only with its references followed (a number of 0
// or 1, or a boolean's cell style): others are told by the formula's tokens alone.
inline bool XlsKeptNumberAsksCells(double kept, bool booleanStyle)
{
    return booleanStyle || kept == 0 || kept == 1;
}

// The first cell of the range of a shared or array formula's record (SHRFMLA, ARRAY: type and
// data) and its formula's tokens; false for other records and records too short.
bool XlsSharedFormula(quint16 type, QByteArrayView record, int &row, int &col, QByteArrayView &tokens);

// The tokens of a sheet's shared and array formulas by the first cell of their range, as a tExp
// names them.
class XlsSharedFormulas {
public:
    // Takes the record (type and data) when it is a SHRFMLA or ARRAY record.
    void note(quint16 type, QByteArrayView record)
    {
        int row = 0, col = 0;
        QByteArrayView tokens;
        if (XlsSharedFormula(type, record, row, col, tokens))
            m_tokens.insert(key(row, col), tokens);
    }
    // Empty when none begins there.
    QByteArrayView at(int row, int col) const { return m_tokens.value(key(row, col)); }

private:
    static quint32 key(int row, int col) { return quint32(row) << 16 | quint32(col & 0xFFFF); }
    QHash<quint32, QByteArrayView> m_tokens;
};
