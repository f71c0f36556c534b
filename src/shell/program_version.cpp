#include "shell/program_version.h"

QString ProgramVersion()
{
    return QStringLiteral(QUAVREL_VERSION);
}
