#pragma once

#include "catalog/add_items_window.h"

// The progress window's side of the Add Items window's OK: the job and its inputs stored in the
// job record, the progress window shown modally until the job has ended.
void RunAddItemsJobInProgressWindow(const AddItemsJob &job, int startRow, const QStringList &files);
