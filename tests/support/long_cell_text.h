#pragma once

// Long texts for the tests of the grids' and boxes' editors, and the cell editor a view has open.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QString>

namespace testsupport {

// A text of n characters (n >= 4): words of changing length, ending in a mark of its own, so that
// a text cut anywhere differs from it at its end.
inline QString longCellText(qsizetype n)
{
    QString text;
    text.reserve(n);
    for (int i = 0; text.size() < n - 4; ++i)
        text += (i % 9 == 8) ? QChar(u' ') : QChar(u'a' + i % 26);
    return text + QStringLiteral("[END");
}

// The cell editor open in view (closed ones linger hidden until deleted).
inline QLineEdit *openCellEditor(const QAbstractItemView *view)
{
    for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace testsupport
