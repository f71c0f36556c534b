#pragma once

// What the user is told of the settings store, once each: a store that could not be read
// completely when the program started (what could be read is used, and the original is kept
// beside it before a new file takes its place), and a store that could not be written when the
// program closes (the settings changed in the run are lost). Both name the file and the reason.

#include <QString>

class QWidget;
class RegistryStore;

// The message for a store that could not be read completely; empty for a store read whole. The
// damaged original is kept aside first (RegistryStore::keepDamagedOriginal), so the message names
// the copy, or says why there is none.
QString DamagedSettingsStoreMessage(RegistryStore &store);
// The message for a store whose changes could not be saved; empty when nothing is pending.
QString UnsavedSettingsStoreMessage(const RegistryStore &store);

// Shows the message above, when there is one that the user has not been shown in this run.
void TellDamagedSettingsStore(RegistryStore &store, QWidget *parent);
void TellUnsavedSettingsStore(const RegistryStore &store, QWidget *parent);
