#pragma once
// A file system of listed files for the name checks and the rename: sameFile pairs are given as
// "a|b", and folders may be given a name limit of their own. Its reading functions may be called
// from several threads at once (the checks of a long list do), as long as nothing changes it then.

#include "nametools/name_validation.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <climits>

struct FakeRenameFs {
    QSet<QString> files;
    QSet<QString> same;
    QHash<QString, long> nameLimits; // folder -> the longest name it takes; others NAME_MAX
    QStringList renames;
    QString failWith;

    RenameFileSystem view()
    {
        RenameFileSystem fs;
        fs.exists = [this](const QString &p) { return files.contains(p); };
        fs.sameFile = [this](const QString &a, const QString &b) {
            return a == b || same.contains(a + u'|' + b) || same.contains(b + u'|' + a);
        };
        fs.rename = [this](const QString &from, const QString &to) {
            if (!failWith.isEmpty())
                return FileResult::failure(failWith);
            renames << from + QStringLiteral(" -> ") + to;
            files.remove(from);
            files.insert(to);
            return FileResult::success();
        };
        if (!nameLimits.isEmpty())
            fs.nameMax = [this](const QString &folder) { return nameLimits.value(folder, NAME_MAX); };
        return fs;
    }
};
