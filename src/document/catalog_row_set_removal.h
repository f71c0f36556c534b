#pragma once

// Removing a set of the catalog's rows, in the shown grid and its full copy together.

#include "platform/pump_clock.h"

#include <QVector>

class StringGrid;

// Removes a set of data rows of sg (ascending or not, duplicates allowed) from the catalog: from sg
// and, without a group shown, from sgtmp at the same rows; with a group shown, the rows of sgtmp
// that the view rows map to, renumbering the row map of the rows that stay. A long set is removed a
// piece at a time, the events let through between the pieces at most eventGapMs apart (user input
// waits), the catalog busy meanwhile.
void RemoveCatalogRowSet(StringGrid &sg, StringGrid &sgtmp, QVector<int> viewRows, int eventGapMs = PumpGapMs);
