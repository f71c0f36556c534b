#pragma once

// The genre lists of the tag editor: the ID3v1 box offers the standard names (sorted, an empty
// first item for "no genre"); the second kind's box offers the standard names, a line "-----" and
// the other genres found in the catalog and in the editor.

#include <QList>
#include <QStringList>

#include <functional>

#include <optional>

class StringGrid;

// The ID3v1 box: an empty item, then the 148 standard names sorted.
QStringList EditorV1GenreList();

// The name of list (an ID3v1 box's items) that text stands for, spelled as the list has it: the
// same name without regard to case, or another spelling of it that the tag layer knows
// ("Psychedelic"). The empty text stands for no genre. Nothing when the list holds no such name.
std::optional<QString> ListedV1Genre(const QString &text, const QStringList &list);
// The same against EditorV1GenreList().
std::optional<QString> ListedV1Genre(const QString &text);

// The second box: the standard names, "-----", then every non-empty text of column col of the
// grids (rows 1 on) that is neither a standard name nor already listed (compared without regard
// to case), sorted. between, when given, is called after each row (a caller on the user interface's
// thread lets the events through there).
QStringList EditorSecondGenreList(const QList<QPair<const StringGrid *, int>> &sources,
                                  const std::function<void()> &between = {});
