#pragma once

// Connects the Copy / Move window and the converter hand-off to the commands waiting for them: the
// duplicate finder's Copy / Move item, the "Convert to" items of the main menu and of the grid's and
// the explorer's popup menus.
void WireCopyMoveAndConverter();
