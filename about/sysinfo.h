// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box's registry value reader and its system-information launcher.

#include <QString>
#include <QtGlobal>

namespace platform
{
class Registry;
}

// Reads the value SubKeyRef of the key KeyName below the root key KeyRoot into
// KeyVal, as text (see about::readKeyValue). Returns true when the key was
// opened and the value read; a value of a type without text then leaves KeyVal
// as it was. Returns false with KeyVal empty otherwise. Throws
// about::KeyValueError for a value of 0 bytes. Without a registry, reads the
// host's.
bool GetKeyValue(platform::Registry &registry, quint32 KeyRoot, const QString &KeyName,
                 const QString &SubKeyRef, QString &KeyVal);
bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                 QString &KeyVal);

// Starts the system-information tool that the registry names, without waiting
// for it, or tells the user in a message box that it is unavailable. Without a
// registry, uses the host's.
void StartSysInfo(platform::Registry &registry);
void StartSysInfo();
