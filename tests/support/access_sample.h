#pragma once

// The sample Access database of the tests (tests/fixtures/access/nwind.mdb) and its user tables.

#include "support/test_support.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

// The sample database copied into a temporary folder, under the given name.
inline QString copyOfAccessSample(const QTemporaryDir &dir, const QString &name = QStringLiteral("nwind.mdb"))
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(sourcePath(QStringLiteral("tests/fixtures/access/nwind.mdb")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Its user tables, sorted for people.
inline const QStringList AccessSampleTables {QStringLiteral("Categories"), QStringLiteral("Customers"),
                                             QStringLiteral("Employees"),  QStringLiteral("Order Details"),
                                             QStringLiteral("Orders"),     QStringLiteral("Products"),
                                             QStringLiteral("Shippers"),   QStringLiteral("Suppliers")};

} // namespace testsupport
