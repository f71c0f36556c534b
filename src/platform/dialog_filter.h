#pragma once

#include <QString>

// File dialog filters written as "description|patterns|description|patterns..." (patterns
// separated by ";") in Qt's name filter form "description (patterns);;...". A description that
// already names its patterns in brackets keeps them. The pattern "*.*" becomes "*" (every file, as
// on Windows, names without a dot included). A description that no patterns follow (a text
// without "|", or a lone last part) is an entry that shows every file.
QString QtNameFilter(const QString &pipeFilter);
// The Qt name filter of the 1-based index-th pair, for a dialog's preselected filter; empty when
// there is none.
QString QtNameFilterAt(const QString &pipeFilter, int index);
