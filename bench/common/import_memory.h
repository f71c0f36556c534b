#pragma once
// The child mode of the data-file import benches: one import of path through ImportCatalogFile into
// a catalog of its own (a message answered, not shown), printing the peak memory growth and the
// growth kept afterwards in KiB, as MemoryOfChild (bench_fixtures.h) reads them. Returns the exit
// code.

#include <QString>

int PrintImportMemory(const QString &path);
