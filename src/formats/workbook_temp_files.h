#pragma once

// The temporary files libxlsxwriter makes while it builds a workbook (the rows of a sheet in
// constant memory mode, each part before it is packed) are the program's own: the library asks for
// them through lxw_tmpfile, which the program provides. While a WorkbookTempFiles::Scope lives, the
// library's requests on its thread get scratch streams (platform/scratch_streams.h) of that set, in
// its folder: files without a name, every write checked, the first failure kept, each file's size
// known, and closed with the set whatever the library left open. A request outside a scope gets a
// scratch stream in the folder it names (else the temporary folder) that lives until the library
// closes it.

#include "platform/scratch_streams.h"

#include <QByteArray>
#include <QString>

class WorkbookTempFiles {
public:
    explicit WorkbookTempFiles(const QString &folder);
    WorkbookTempFiles(const WorkbookTempFiles &) = delete;
    WorkbookTempFiles &operator=(const WorkbookTempFiles &) = delete;

    // The value for lxw_workbook_options::tmpdir: the folder.
    char *tmpdir() { return m_tmpdir.data(); }
    ScratchStreams &streams() { return m_streams; }
    const ScratchStreams &streams() const { return m_streams; }

    // Around each call into the library for the workbook (adding its sheet, closing it).
    class Scope {
    public:
        explicit Scope(WorkbookTempFiles &files);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        WorkbookTempFiles *m_outer;
    };

private:
    QByteArray m_tmpdir;
    ScratchStreams m_streams;
};
