// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The entry every module offers: the one object that implements its
// interface, as a pointer to that interface. Included by the module's own
// source only.
#define SCRIBALON_MODULE_INTERFACE(Interface, object)                                              \
    extern "C" __attribute__((visibility("default"))) void *scribalon_module_interface()           \
    {                                                                                              \
        return const_cast<void *>(static_cast<const void *>(static_cast<Interface *>(&(object)))); \
    }
