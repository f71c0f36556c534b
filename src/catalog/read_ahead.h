#pragma once

// Tag reads ahead of the code that writes catalog rows.

#include <QStringList>

#include <memory>

class OrderedTagReader;

// The reader of a list of files whose rows are written in list order: ReadTagsByExtension on worker
// threads ahead of the writer, or the reader a test installed (SetCatalogTagReader), one file at a
// time as the writer takes it.
std::unique_ptr<OrderedTagReader> ReadAhead(const QStringList &files);
