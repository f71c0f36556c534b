#pragma once

class StringGrid;

namespace testsupport {

// Six jazz records in a catalog grid below its header row (artist, title, album, year and a file
// name "1.mp3" to "6.mp3"): rows for looking at a window's colours and lines.
void fillSampleCatalog(StringGrid &grid);

} // namespace testsupport
