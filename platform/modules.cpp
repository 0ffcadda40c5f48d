// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules.h"

#include "picture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

namespace platform
{

namespace
{
using Entry = void *(*)();
// It must stay equal to the function name that SCRIBALON_MODULE_INTERFACE defines; extern "C"
// there keeps the exported symbol unmangled, so resolve() can find it by this plain string.
constexpr const char *EntryName = "scribalon_module_interface";
} // namespace

QString moduleFile(const char *name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/modules/") +
           QString::fromLatin1(name) + QStringLiteral(".so");
}

QStringList moduleFiles()
{
    return {moduleFile(PrintSystemModule), moduleFile(HelpEngineModule)};
}

// Looks at the files without loading them and throws for the first one that is absent or
// unreadable. A file that passes can still fail in moduleInterfaceAt, which reports its own
// reason.
void RequireModules()
{
    for (const QString &file : moduleFiles()) {
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            throw MissingResource{file};
    }
}

void *moduleInterfaceAt(const QString &file, QString *problem)
{
    // Each file is loaded once; its interface lives as long as the program.
    static QHash<QString, void *> loaded;
    // Only successes are stored, so a file that failed before is tried afresh on the next call.
    if (void *known = loaded.value(file))
        return known;
    QString why;
    void *interface = nullptr;
    if (!QFileInfo(file).isFile()) {
        why = QStringLiteral("the file is missing");
    } else {
        QLibrary library(file);
        // QLibrary's destructor does not unload the library, so the interface stays valid after
        // this local object goes.
        if (!library.load()) {
            why = library.errorString();
        } else if (const auto entry = reinterpret_cast<Entry>(library.resolve(EntryName))) {
            interface = entry();
            if (!interface)
                why = QStringLiteral("it offers no interface");
        } else {
            why = QStringLiteral("it has no entry %1").arg(QString::fromLatin1(EntryName));
        }
    }
    if (!interface) {
        if (problem)
            *problem = QStringLiteral("%1 cannot be loaded: %2").arg(file, why);
        return nullptr;
    }
    loaded.insert(file, interface);
    return interface;
}

void *moduleInterface(const char *name, QString *problem)
{
    return moduleInterfaceAt(moduleFile(name), problem);
}

} // namespace platform
