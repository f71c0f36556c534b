#pragma once

// Printing the built-in player's playlist: the number, title and length of every entry, never the
// paths.

class QWidget;
class StringGrid;

// Asks for a printer (the program's print dialog), then prints the playlist's shown columns with
// the path column hidden for the time of printing; the column is as before afterwards, whatever
// happened. Returns the number of pages printed (0: cancelled or the printer did not start).
int PrintPlaylist(StringGrid &playlist, QWidget *parent);
