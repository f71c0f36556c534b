#pragma once

#include <QString>

// Gives a widget made by hand its design name (the object name the language, the settings and the
// tests find it by) and returns it.
template<class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
