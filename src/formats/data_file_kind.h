#pragma once

#include <QString>

// The data files the catalog can be imported from, by extension.
enum class DataFileKind { None, Bin, Csv, Xls, Sql };
// By the lower-case extension after the last "/": ".bin", ".csv", ".xls" and ".xlsx", ".sql" and
// ".mdb"; anything else is None.
DataFileKind DataFileKindOf(const QString &path);
