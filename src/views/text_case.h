#pragma once

// Case mapping of a text character by character: every UTF-16 unit (or surrogate pair) becomes its
// upper- or lower-case form when that has the same length, so a text keeps its length and positions
// in it stay valid. out is reused by the searches that map many cells.

#include <QString>
#include <QStringView>

void FoldUpper(QStringView text, QString &out);
QString FoldUpper(QStringView text);
QString FoldLower(QStringView text);
void FoldLower(QStringView text, QString &out);
