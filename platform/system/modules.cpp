// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules.h"

#include "module_entry.h"
#include "platform/pictures/picture.h"
#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <cstring>
#include <elf.h>

namespace platform
{

namespace
{
using Entry = const ModuleEntry *(*)();
constexpr const char *EntryName = SCRIBALON_MODULE_ENTRY_NAME;

#if defined(__x86_64__)
constexpr Elf64_Half NativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half NativeMachine = EM_AARCH64;
#else
#error "the module check knows no ELF machine for this processor"
#endif
static_assert(sizeof(void *) == 8, "the module check reads 64-bit ELF files");

// What keeps a file from being loaded as a library of this program, read
// from its ELF headers before the dynamic loader maps it: a file cut short
// below its segments is mapped without complaint and faults when touched.
// Empty when it looks sound.
QString libraryProblem(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read (%1)").arg(f.errorString());
    const qint64 size = f.size();
    const QString notALibrary = QStringLiteral("the file is not a library");
    const QString cutShort =
        QStringLiteral("the file is cut short (%1 bytes, its headers ask for %2)");
    Elf64_Ehdr header{};
    // The read may give fewer bytes than asked for. Without the four magic bytes the file is no
    // library at all; with them but without a whole header it counts as cut short.
    const qint64 got = f.read(reinterpret_cast<char *>(&header), sizeof header);
    if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return notALibrary;
    if (got < qint64(sizeof header))
        return cutShort.arg(size).arg(sizeof header);
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != NativeMachine)
        return QStringLiteral("the file is a library for another kind of computer");
    // The entry size must match exactly, because the loop below reads the program headers back to
    // back as Elf64_Phdr.
    if (header.e_type != ET_DYN || header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0)
        return notALibrary;
    // The end of a table in the file: 9 entries of 56 bytes from offset 64 reach to 568.
    const auto reach = [](quint64 offset, quint64 count, quint64 each) {
        return offset + count * each;
    };
    const quint64 headersEnd = reach(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr));
    if (headersEnd > quint64(size))
        return cutShort.arg(size).arg(headersEnd);
    // Linkers commonly put the section header table near the end of the file, so a cut that spares
    // the segments can still show here. A library without section headers skips the test.
    if (header.e_shnum > 0 &&
        reach(header.e_shoff, header.e_shnum, header.e_shentsize) > quint64(size))
        return cutShort.arg(size).arg(reach(header.e_shoff, header.e_shnum, header.e_shentsize));
    f.seek(qint64(header.e_phoff));
    bool loadable = false, dynamic = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        if (f.read(reinterpret_cast<char *>(&segment), sizeof segment) != sizeof segment)
            return cutShort.arg(size).arg(headersEnd);
        // Other segment types are passed over; only these two decide whether the file can be
        // loaded.
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC)
            continue;
        loadable |= segment.p_type == PT_LOAD;
        dynamic |= segment.p_type == PT_DYNAMIC;
        const quint64 end = segment.p_offset + segment.p_filesz;
        // A sum that wraps round 64 bits comes out smaller than its offset, so it is caught here
        // before it could pass as a small end.
        if (end < segment.p_offset || end > quint64(size))
            return cutShort.arg(size).arg(end);
    }
    // A shared library needs something to map and a dynamic section for the loader to link it by.
    if (!loadable || !dynamic)
        return notALibrary;
    return {};
}

// Why a module's entry does not belong to the module asked for, or is not
// of this program's version; empty when it does.
QString entryProblem(const ModuleEntry *entry, const QString &identity)
{
    if (!entry || !entry->identity || !entry->version)
        return QStringLiteral("its entry says nothing of it");
    const QString is = QString::fromUtf8(entry->identity);
    const QString version = QString::fromUtf8(entry->version);
    // The identity is compared before the version, so a swapped module is reported as such even
    // when its version differs too. An empty identity accepts any module.
    if (!identity.isEmpty() && is != identity)
        return QStringLiteral("it is the module %1, not %2").arg(is, identity);
    if (version != QLatin1String(scribalon::version::text))
        return QStringLiteral("it belongs to Scribalon %1, not to this Scribalon %2")
            .arg(version, QLatin1String(scribalon::version::text));
    if (!entry->interface)
        return QStringLiteral("it offers no interface");
    return {};
}
} // namespace

const char *programVersion()
{
    return scribalon::version::text;
}

QString moduleFile(const char *name)
{
    // "print" gives modules/print.so below the folder of the program's executable.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/modules/") +
           QString::fromLatin1(name) + QStringLiteral(".so");
}

QStringList moduleFiles()
{
    return {moduleFile(PrintSystemModule), moduleFile(HelpEngineModule)};
}

void RequireModules()
{
    // Stops at the first file that fails, so the exception names one file even when several are
    // missing.
    for (const QString &file : moduleFiles()) {
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            throw MissingResource{file};
    }
}

void *moduleInterfaceAt(const QString &file, QString *problem, const QString &identity)
{
    // Each file is loaded once; its interface lives as long as the program.
    // Printers are counted and pages sent on threads of their own.
    static QMutex guard;
    // Held through the whole load, so that two threads asking for the same file at once do not
    // both load it: the second waits and then finds it in the table.
    const QMutexLocker locked(&guard);
    // Keyed by the path as it is written. Only interfaces that are not null are entered, so a null
    // from value() means not loaded yet; a failed load is not remembered and the next call tries
    // again.
    static QHash<QString, void *> loaded;
    if (void *known = loaded.value(file))
        return known;
    QString why;
    void *interface = nullptr;
    if (!QFileInfo(file).isFile()) {
        why = QStringLiteral("the file is missing");
    } else if (why = libraryProblem(file); why.isEmpty()) {
        // Destroying a QLibrary does not unload the file, so the module stays mapped after this
        // local object is gone. Only the explicit unload() calls on the failure paths let go of
        // it.
        QLibrary library(file);
        if (!library.load()) {
            why = library.errorString();
        } else if (const auto entry = reinterpret_cast<Entry>(library.resolve(EntryName))) {
            // The text in why is a copy of the entry's strings, so it stays valid after the module
            // that holds them is unloaded.
            why = entryProblem(entry(), identity);
            if (why.isEmpty())
                interface = entry()->interface;
            else
                library.unload();
        } else {
            why = QStringLiteral("it has no entry %1").arg(QString::fromLatin1(EntryName));
            library.unload();
        }
    }
    // Every failure above ends here with its reason in why. A caller that does not want the
    // message may pass a null problem.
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
    // The name serves twice: it picks the file and is the identity its entry must give, so
    // print.so holding the help engine is refused.
    return moduleInterfaceAt(moduleFile(name), problem, QString::fromLatin1(name));
}

} // namespace platform
