#include "platform/program_version.h"

QString ProgramVersion()
{
    return QStringLiteral(QUAVREL_VERSION);
}
