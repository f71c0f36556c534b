#pragma once

#include <QString>

// The numbers of a typed time, read as "%d:%d" is: optional blanks, an optionally signed number,
// ":" right after it, optional blanks, a second optionally signed number; a number the text does
// not supply stays 0 and anything after the second number is ignored. third is set when the
// second number is followed right away by ":" and a third number (an hours:minutes:seconds time).
struct TypedTime {
    qint64 first = 0;
    qint64 second = 0;
    qint64 third = 0;
    bool hasThird = false;
};
TypedTime ReadTypedTime(const QString &text);

// The second a jump goes to. A text that is not empty and does not start with "-" counts from the
// start (m * 60 + s), any other from the end of a track of length seconds (length + m * 60 - s,
// the minus sign read with m). In the hours:minutes:seconds display a text of three fields is
// read as hours, minutes and seconds in the same way, so that the shown position keeps its
// place. The result is kept within what a millisecond count can hold.
int JumpTargetSeconds(const QString &text, bool hoursFormat, int length);
