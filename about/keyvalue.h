// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte work of the About box's registry value reader: one value of one
// key, as text. Free of Qt, so that it runs on the real Windows registry in
// the cross-built test as well; GetKeyValue (sysinfo.h) is its Qt face.

#include "platform/system/registry.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace about
{

// The value buffer: a value of more bytes than this is not read.
constexpr std::uint32_t keyValueBufferSize = 1024;

// A value that cannot be turned into text: one with no data at all, or a
// registry that claims to have written past the buffer.
class KeyValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct KeyValue {
    bool read = false;               // the key was opened and the value read
    std::optional<std::string> text; // its text, for the types that have one
};

// Opens the key keyName below keyRoot for reading and reads the value
// valueName into a zeroed buffer of keyValueBufferSize bytes. The data loses a
// final NUL; a text value (REG_SZ) is its bytes, a number (REG_DWORD) is "&h"
// followed by its bytes from the most significant down as upper-case
// hexadecimal pairs, any other type has no text. The key is closed before
// this returns or throws. Throws KeyValueError for a value of 0 bytes.
KeyValue readKeyValue(platform::Registry &registry, platform::RegKey keyRoot,
                      const std::string &keyName, const std::string &valueName);

} // namespace about
