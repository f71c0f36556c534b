// libFuzzer target: the command-line arguments the program reads at start-up. The input is split at
// NUL bytes into arguments, decoded as the program's own arguments are (local 8-bit), and the
// start-up catalog chosen from them under each start-up option, the second argument standing in
// for the last catalog. A catalog named on the command line is read as given, under an absolute name.

#include "shell/startup_catalog.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList args;
    for (const QByteArray &arg : bytes.split('\0'))
        args << QString::fromLocal8Bit(arg);
    for (const int onStartup : {0, StartupOpenLastCatalog, StartupNewCatalog}) {
        const StartupCatalogChoice choice = ChooseStartupCatalog(args, onStartup, args.value(1));
        if (choice.source == StartupCatalogChoice::CommandLine
            && (choice.readPath != args.first() || !choice.catalogName.startsWith(QLatin1Char('/'))))
            std::abort();
    }
    return 0;
}
