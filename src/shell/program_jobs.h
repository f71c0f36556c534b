#pragma once

// The progress jobs of the features above the catalog (file-name tools, copy/move, tag editor),
// registered with the job runner at the program's start-up; the catalog's own jobs register
// themselves, the player's rating job when the player is wired.
void RegisterProgramJobs();
