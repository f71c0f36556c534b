#include "formats/workbook_temp_files.h"

#include "platform/temp_folder.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>

namespace {

thread_local WorkbookTempFiles *t_current = nullptr;

} // namespace

WorkbookTempFiles::WorkbookTempFiles(const QString &folder) : m_tmpdir(QFile::encodeName(folder)), m_streams(folder) {}

WorkbookTempFiles::Scope::Scope(WorkbookTempFiles &files) : m_outer(t_current)
{
    t_current = &files;
}

WorkbookTempFiles::Scope::~Scope()
{
    t_current = m_outer;
}

// libxlsxwriter's own temporary file maker (utility.h), replaced: the library calls it through the
// dynamic linker, which finds the program's definition first.
extern "C" FILE *lxw_tmpfile(char *tmpdir)
{
    try {
        if (t_current)
            return t_current->streams().open();
        return ScratchStreams::openAlone(tmpdir ? QFile::decodeName(tmpdir) : UsableTempFolder().path);
    } catch (...) {
        errno = ENOMEM;
        return nullptr;
    }
}
