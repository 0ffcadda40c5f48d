// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every module's one entry, scribalon_module_entry(), gives: which
// module it is, the version of the program it was built with, and the one
// object that implements its interface. The program loads a module only
// when both match its own, so that a module swapped with another or left
// from another version is named and never used.
namespace platform
{
struct ModuleEntry {
    const char *identity; // the module's name, as in modules.h
    const char *version;  // the program's version it belongs to
    void *interface;      // a pointer to the module's interface class
};
} // namespace platform

#define SCRIBALON_MODULE_ENTRY_NAME "scribalon_module_entry"

// The entry, in the module's own source only.
#define SCRIBALON_MODULE_ENTRY(identity, Interface, object)                                        \
    extern "C" __attribute__((visibility("default"))) const platform::ModuleEntry *                \
    scribalon_module_entry()                                                                       \
    {                                                                                              \
        static const platform::ModuleEntry entry{                                                  \
            identity, scribalon::version::text,                                                    \
            const_cast<void *>(static_cast<const void *>(static_cast<Interface *>(&(object))))};   \
        return &entry;                                                                             \
    }
