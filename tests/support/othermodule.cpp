// SPDX-License-Identifier: GPL-3.0-or-later
// A module as another version of the program built it: the right entry and
// identity (MODULE_IDENTITY), another version. The tests put it where the
// program looks for its own.
#include "module_entry.h"

namespace
{
struct Nothing {
    int unused = 0;
} nothing;
} // namespace

extern "C" __attribute__((visibility("default"))) const platform::ModuleEntry *
scribalon_module_entry()
{
    static const platform::ModuleEntry entry{MODULE_IDENTITY, "1.9.0", &nothing};
    return &entry;
}
