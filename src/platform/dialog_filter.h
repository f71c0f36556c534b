#pragma once

#include <QString>

// File dialog filters written as "description|patterns|description|patterns..." (patterns
// separated by ";") in Qt's name filter form "description (patterns);;...". A description that
// already names its patterns in brackets keeps them; a trailing lone description is dropped.
QString QtNameFilter(const QString &pipeFilter);
// The Qt name filter of the 1-based index-th pair, for a dialog's preselected filter; empty when
// there is none.
QString QtNameFilterAt(const QString &pipeFilter, int index);
