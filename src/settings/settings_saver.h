#pragma once

// The close's writing of every setting, run when the main window closes after the catalog has
// been settled (a cancelled question writes nothing and does not get here). The writing runs in
// guarded groups: an error inside a group skips the rest of that group only, so the close always
// completes. Returns the number of groups that failed.
int SaveAllSettings();
