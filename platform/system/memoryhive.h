// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A registry held in memory: keys below the predefined roots with their
// values, byte for byte. It is filled when it is made and read through the
// Registry calls only, which never write: an open that asks for more than
// reading is refused with ERROR_ACCESS_DENIED, as Windows refuses an
// ordinary user who asks to change a machine-wide key. Key and value names
// compare case-insensitively, as they do on Windows.

#include "registry.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class MemoryHive final : public Registry
{
public:
    // paths: how the paths in its values are written (see Registry).
    explicit MemoryHive(PathForm paths = PathForm::Windows) : m_paths(paths) {}

    // Adds the key at path below root, and every key above it, without values.
    void addKey(RegKey root, std::string_view path);
    // Adds (or replaces) a value, adding its key as addKey does.
    void setValue(RegKey root, std::string_view keyPath, std::string_view name, std::uint32_t type,
                  std::vector<std::uint8_t> data);

    // The bytes of a text value as it is stored with its terminating NUL.
    static std::vector<std::uint8_t> textData(std::string_view text);

    RegStatus openKey(RegKey parent, const std::string &subKey, std::uint32_t options,
                      std::uint32_t samDesired, RegKey &result) override;
    RegStatus queryValue(RegKey key, const std::string &valueName, std::uint32_t *type,
                         std::uint8_t *data, std::uint32_t *dataSize) override;
    RegStatus closeKey(RegKey key) override;
    PathForm pathForm() const override { return m_paths; }

private:
    struct Value {
        std::uint32_t type = REG_NONE;
        std::vector<std::uint8_t> data;
    };
    using Values = std::map<std::string, Value>; // by folded name
    // A key's place: its root and its folded path ("" for the root itself).
    using Place = std::pair<RegKey, std::string>;

    static std::string fold(std::string_view name);
    static bool isRoot(RegKey key);

    std::map<Place, Values> m_keys;
    std::map<RegKey, Place> m_open;
    RegKey m_nextHandle = 1;
    PathForm m_paths;
};

} // namespace platform
