#pragma once

// The program as it runs for a user, for the benches that drive its windows in a child process.

#include <QApplication>
#if __has_include("shell/program_application.h") // the program's own application object, where it has one
#include "shell/program_application.h"
using BenchApplicationBase = ProgramApplication;
#else
using BenchApplicationBase = QApplication;
#endif

class QTemporaryDir;

// The application of a bench that drives the program's windows, the program's own where it has
// one: the offscreen platform unless another is set, and the English (United States) locale.
class BenchApplication : public BenchApplicationBase {
public:
    BenchApplication(int &argc, char **argv);

private:
    static int &offscreen(int &argc);
};

// Points HOME and the XDG configuration and data folders into home: the settings store and the
// data folder are not the user's.
void UseBenchHome(const QTemporaryDir &home);

// Makes the program's windows as at start-up (what a close has stored before: no first-run New
// Catalog window, no update check), then shows the main window and lets it paint. False when the
// main window was not made.
bool StartBenchProgram();

// Makes the program's catalog a saved one of rows generated rows (BuildBenchCatalog), its full copy
// included, and lets the window take it in.
void LoadSavedBenchCatalog(int rows);
