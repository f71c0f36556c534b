#include "formats/xls_formula.h"

#include "formats/xls_records.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// The function numbers of the functions that give texts.
bool givesText(quint16 function)
{
    switch (function) {
    case 13:  // DOLLAR
    case 14:  // FIXED
    case 30:  // REPT
    case 31:  // MID
    case 48:  // TEXT
    case 111: // CHAR
    case 112: // LOWER
    case 113: // UPPER
    case 114: // PROPER
    case 115: // LEFT
    case 116: // RIGHT
    case 118: // TRIM
    case 119: // REPLACE
    case 120: // SUBSTITUTE
    case 130: // T
    case 162: // CLEAN
    case 207: // REPLACEB
    case 208: // LEFTB
    case 209: // RIGHTB
    case 210: // MIDB
    case 336: // CONCATENATE
        return true;
    default:
        return false;
    }
}

constexpr quint16 FunctionIf = 1, FunctionChoose = 100;

// A token of the formula: its first byte and where it stands.
struct Token {
    quint8 ptg;
    qsizetype at;
};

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

class Formula {
public:
    Formula(QByteArrayView rgce, bool biff8) : m_rgce(rgce)
    {
        for (qsizetype at = 0; at < rgce.size();) {
            const qsizetype bytes = tokenBytes(rgce, at, biff8);
            if (bytes < 0 || at + 1 + bytes > rgce.size()) {
                m_tokens.clear();
                m_jumps.clear();
                return;
            }
            // A goto (tAttr with its 0x08 bit) leads from its end to one byte past its offset.
            if (rgce[at] == 0x19 && (quint8(rgce[at + 1]) & 0x08))
                m_jumps.append({at + 4 + XlsU16(rgce, at + 2) + 1, m_tokens.size()});
            m_tokens.append({quint8(rgce[at]), at});
            at += 1 + bytes;
        }
        std::sort(m_jumps.begin(), m_jumps.end());
    }

    // Whether the token i (with what comes before it) gives a text.
    bool text(qsizetype i, int depth = 0) const
    {
        if (i < 0 || i >= m_tokens.size() || depth > 32)
            return false;
        const Token &t = m_tokens[i];
        if (t.ptg == 0x17 || t.ptg == 0x08)
            return true;
        if (t.ptg == 0x15) // parentheses
            return text(i - 1, depth + 1);
        if (t.ptg < 0x20)
            return false;
        const quint8 base = t.ptg & 0x1F;
        if (base != 0x01 && base != 0x02)
            return false;
        const quint16 function = XlsU16(m_rgce, t.at + (base == 0x02 ? 2 : 1)) & 0x7FFF;
        if (givesText(function))
            return true;
        if (base != 0x02 || (function != FunctionIf && function != FunctionChoose))
            return false;
        // IF and CHOOSE: every branch ends in a goto leading past the function's token. An IF
        // without its third argument gives FALSE when its condition fails: no goto ends that branch.
        const quint8 arguments = quint8(m_rgce[t.at + 1]);
        const auto [from, to] = std::equal_range(m_jumps.cbegin(), m_jumps.cend(), Jump {t.at + 4, 0},
                                                 [](const Jump &a, const Jump &b) { return a.target < b.target; });
        int branches = 0;
        for (auto jump = from; jump != to; ++jump) {
            if (jump->token >= i || !text(jump->token - 1, depth + 1))
                return false;
            ++branches;
        }
        return branches > 0 && branches == (function == FunctionIf ? 2 : arguments - 1);
    }
    qsizetype last() const { return m_tokens.size() - 1; }

private:
    struct Jump {
        qsizetype target; // where the goto leads
        qsizetype token;  // the goto's token
        bool operator<(const Jump &other) const
        {
            return target < other.target || (target == other.target && token < other.token);
        }
    };
    QByteArrayView m_rgce;
    QVarLengthArray<Token, 32> m_tokens;
    QVarLengthArray<Jump, 8> m_jumps;
};

} // namespace

bool XlsFormulaGivesText(QByteArrayView rgce, bool biff8)
{
    const Formula formula(rgce, biff8);
    return formula.text(formula.last());
}
