#pragma once

// An old binary workbook (BIFF5 and BIFF8 .xls) read by our own code: its compound file's workbook
// stream, and from the workbook's global records what a reading of its cells needs: the sheet the
// workbook shows first and where every sheet lies, the shared strings, the number formats of its
// cell styles, its date system and code page, and what its formulas' names and 3-D references
// lead to. Nothing is written.

#include "formats/progress_part.h"
#include "formats/spreadsheet_dates.h"
#include "formats/xls_code_page.h"
#include "formats/xls_damage.h"
#include "formats/xls_shared_strings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class XlsWorkbook {
public:
    enum class Outcome {
        Read,
        Incorrect, // no compound file with a workbook stream, or records broken or cut short: damage()
        Encrypted, // protected with a password to open
        Cancelled,
    };

    // The largest workbook stream read, and the largest file looked at for one.
    static constexpr qint64 MaxStreamBytes = qint64(256) << 20;
    static constexpr qint64 MaxFileBytes = 2 * MaxStreamBytes;

    // Reads the workbook at path: its stream, then its global records (the shared strings among
    // them), telling progress as it goes. The stream "Workbook" is read wherever it is, that of the
    // older format, "Book", only without it (a workbook may hold both, Book first).
    Outcome open(const QString &path, const ProgressPart &progress = ProgressPart());
    // Why the workbook is Incorrect, and the message that tells it.
    const XlsDamage &damage() const { return m_damage; }
    QString message() const { return XlsDamageMessage(m_damage); }

    bool biff8() const { return m_biff8; }
    QByteArrayView stream() const { return m_stream; }
    // The sheet the workbook shows first (its selected tab, else its first sheet): its name, and
    // where its records begin (its BOF record) and end at the latest (the next sheet's records or
    // the stream's end).
    const QString &activeSheetName() const { return m_activeName; }
    qint64 sheetStart() const { return m_sheetStart; }
    qint64 sheetEnd() const { return m_sheetEnd; }
    // The rows and columns the active sheet declares (its DIMENSION record), 0 when it declares none.
    qint64 declaredRows() const { return m_declaredRows; }
    qint64 declaredColumns() const { return m_declaredColumns; }

    // Every sheet, in the order of the workbook's tabs (3-D references number them so): where its
    // records begin and end at the latest; the active one's number.
    int sheetCount() const { return int(m_sheets.size()); }
    qint64 sheetStart(int sheet) const { return m_sheets[sheet].position; }
    qint64 sheetEnd(int sheet) const { return m_sheets[sheet].end; }
    int activeSheet() const { return m_activeSheet; }

    bool date1904() const { return m_date1904; }
    // What cells of the cell style xf show their numbers as: numbers, dates, times alone, durations
    // (as its number format writes them) or booleans.
    SpreadsheetNumberFormat styleFormat(quint16 xf) const
    {
        return xf < m_dateStyles.size() ? m_dateStyles[xf] : SpreadsheetNumberFormat();
    }
    SpreadsheetFormatKind styleKind(quint16 xf) const { return styleFormat(xf).kind; }
    const XlsSharedStrings &sharedStrings() const { return m_shared; }
    // An 8-bit text of an old (BIFF5) workbook.
    QString text8(QByteArrayView bytes) const { return m_codePage->decode(bytes); }

    // A defined name (NAME record, by its number from 1): its text and its formula's tokens; empty
    // when the workbook has no such name.
    QString nameText(int name) const;
    QByteArrayView nameTokens(int name) const;
    // The sheet of this workbook a BIFF8 3-D reference names by its index into the table of
    // references (EXTERNSHEET); -1 for another workbook's sheet, several sheets or no entry.
    int referencedSheet(int reference) const;
    // The text of an external name (EXTERNNAME, its number from 1) of the workbook or add-in a
    // reference's index names, as add-in functions are kept; empty when there is none.
    QString externalNameText(int reference, int name) const;

private:
    Outcome readGlobals(const ProgressPart &progress);
    bool findActiveSheet();
    Outcome incorrect(XlsDamage::Kind kind, qint64 at = 0, const QString &text = QString());

    QByteArray m_stream;
    XlsDamage m_damage;
    bool m_biff8 = true;
    bool m_date1904 = false;
    std::unique_ptr<XlsCodePage> m_codePage = std::make_unique<XlsCodePage>();
    XlsSharedStrings m_shared;
    QVector<SpreadsheetNumberFormat> m_dateStyles;
    struct Sheet {
        quint32 position;
        QString name;
        qint64 end = 0;
    };
    QVector<Sheet> m_sheets;
    int m_activeTab = 0, m_activeSheet = 0;
    struct Name {
        QString text;
        QByteArrayView tokens; // in m_stream
    };
    QVector<Name> m_names;
    Name name(QByteArrayView record) const;
    // The table of references (BIFF8): each entry's workbook (its SUPBOOK record) and sheets.
    struct Reference {
        int book;
        int firstSheet, lastSheet;
    };
    QVector<Reference> m_references;
    // The SUPBOOK records: whether each is this workbook's own, and the texts of the EXTERNNAME
    // records after it.
    struct Book {
        bool own = false;
        QStringList names;
    };
    QVector<Book> m_books;
    QString m_activeName;
    qint64 m_sheetStart = 0, m_sheetEnd = 0;
    qint64 m_declaredRows = 0, m_declaredColumns = 0;
};
