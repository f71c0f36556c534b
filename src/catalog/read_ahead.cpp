/*
 * Wraps a file list in an OrderedTagReader, passing 1 with an installed reader and 0 without.
 */
#include "catalog/read_ahead.h"

#include "document/add_file_row.h"
#include "tags/ordered_tag_reader.h"

std::unique_ptr<OrderedTagReader> ReadAhead(const QStringList &files)
{
    const auto &installed = CatalogTagReader();
    return std::make_unique<OrderedTagReader>(files, installed ? 1 : 0, installed);
}
