#pragma once

// The cells of an old binary workbook (BIFF5 and BIFF8 .xls) as far as their formulas' references
// need them: what kind of value each cell of a sheet holds (a number, a text, a boolean; a formula
// cell what the number it keeps is, XlsKeptNumberOf), its shared and array formulas, the workbook's
// names and 3-D references. A sheet is read only when a formula's reference leads into it.

#include "formats/xls_formula.h"
#include "formats/xls_workbook.h"

#include <QHash>

#include <vector>

class XlsCellKinds final : public XlsFormulaCells {
public:
    explicit XlsCellKinds(const XlsWorkbook &book);

    XlsResultKinds areaKinds(int sheet, int firstRow, int firstCol, int lastRow, int lastCol, int depth) override;
    QByteArrayView sharedTokens(int sheet, int row, int col) override;
    QString nameText(int name) override { return m_book.nameText(name); }
    QByteArrayView nameTokens(int name) override { return followed(m_book.nameTokens(name)); }
    QString externalNameText(int reference, int name) override { return m_book.externalNameText(reference, name); }
    int referencedSheet(int reference) override { return m_book.referencedSheet(reference); }

    // The cells looked at and the bytes of the formulas followed (names, shared formulas, formula
    // cells) in all, beyond which every rectangle and formula may give anything: what a workbook's
    // formulas cost to follow is bounded, whatever they ask (names whose formulas name each other
    // hundreds of times, eight deep, would cost billions).
    static constexpr qint64 MaxCellsLookedAt = qint64(1) << 24;
    static constexpr qint64 MaxTokenBytesFollowed = qint64(1) << 24;

private:
    struct Cell {
        quint32 key;  // its row and column (Key)
        quint32 at;   // a formula's record in the stream
        quint8 kinds; // what it gives, once known
        bool known;
    };
    struct Sheet {
        bool read = false;
        std::vector<Cell> cells; // by row, then column
        XlsSharedFormulas shared;
        QHash<quint64, XlsResultKinds> areas; // rectangles of several cells told
    };
    static quint32 key(int row, int col) { return quint32(row) << 8 | quint32(col); }
    // tokens, counted towards MaxTokenBytesFollowed; none beyond it.
    QByteArrayView followed(QByteArrayView tokens)
    {
        m_followed += tokens.size() + 1;
        return m_followed > MaxTokenBytesFollowed ? QByteArrayView() : tokens;
    }
    Sheet &sheet(int index);
    XlsResultKinds cellKinds(int sheet, Cell &cell, int depth);

    const XlsWorkbook &m_book;
    std::vector<Sheet> m_sheets;
    qint64 m_lookedAt = 0;
    qint64 m_followed = 0;
};
