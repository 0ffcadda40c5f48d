// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The parts of the program that bring large libraries of their own (the
// print system's client library, the help engine with its database driver)
// are modules, loaded the first time they are used: starting the program
// does not pay for loading and linking them. They live in the folder
// modules/ of the program's own folder as <name>.so, and each offers one
// entry function that gives its interface.
namespace platform
{

// The modules the program ships: the print system and the help engine.
constexpr const char *PrintSystemModule = "print";
constexpr const char *HelpEngineModule = "helpengine";

// The program's version, which every module's entry must name.
const char *programVersion();

// The file of the named module in the program's folder.
QString moduleFile(const char *name);
// The files of every module.
QStringList moduleFiles();
// The start-up check that every module's file is there and readable, without
// loading any: throws MissingResource naming the first that is not.
void RequireModules();

// The named module's interface, from its entry function
// scribalon_module_entry() (module_entry.h), which the caller casts to the
// module's interface class. The file is checked against its ELF headers
// before it is loaded, and its entry must name this module and this
// program's version. The module is loaded on the first call and stays. On
// failure nullptr, and *problem names the file and says why.
void *moduleInterface(const char *name, QString *problem);
// The same for a module file at any path; identity, when not empty, is the
// module it must be.
void *moduleInterfaceAt(const QString &file, QString *problem, const QString &identity = {});

} // namespace platform
