// libFuzzer target: the settings store loading a damaged registry file, then what it would save.

#include "fuzz_file.h"

#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzInputFile(data, size, ".reg");
    RegistryStore store(path);
    TRegistry reg(store);
    if (reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\General"), false)) {
        for (const QString &name : reg.GetValueNames())
            if (reg.GetDataType(name) == RegDataType::String)
                (void)reg.ReadString(name);
    }
    (void)store.toRegText();
    return 0;
}
