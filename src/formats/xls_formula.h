#pragma once

// What the parsed formula of an old binary workbook's FORMULA record (BIFF5 and BIFF8 .xls) gives:
// read only as far as telling that its value is a text.

#include <QByteArrayView>

// Whether the formula tokens rgce give a text by their last operation: a text constant, a
// concatenation, a function that gives texts (CHAR, LOWER, UPPER, PROPER, LEFT, RIGHT, MID, TRIM,
// TEXT, REPT, REPLACE, SUBSTITUTE, CONCATENATE, ...), or an IF or CHOOSE whose every branch gives
// one. False when they give a number, a boolean or an error, when their value depends on cells or
// names, and when they cannot be read. LibreOffice keeps 0 and no STRING record as the result of such
// a formula when it saves one it has not worked out again.
bool XlsFormulaGivesText(QByteArrayView rgce, bool biff8);
