// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyvalue.h"

#include <array>
#include <string_view>

namespace about
{

namespace
{

// Reads one registry value and turns its bytes into text. readKeyValue opens the key, hands the
// handle to an OpenKey whose destructor closes it on each way out, checks the reported size, and
// then picks the text form by value type, using numberLiteral for numbers. A failed open or query
// gives a result with read false, while a size of zero or beyond the buffer throws.
class OpenKey
{
public:
    OpenKey(platform::Registry &registry, platform::RegKey key) : m_registry(registry), m_key(key)
    {
    }
    ~OpenKey() { m_registry.closeKey(m_key); } // its result tells nothing we act on
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;
    platform::RegKey key() const { return m_key; }

private:
    platform::Registry &m_registry;
    platform::RegKey m_key;
};

// Walks from the last byte to the first, as the number is stored lowest byte first. The cast to
// unsigned char keeps bytes from 0x80 up from becoming negative table indexes.
std::string numberLiteral(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string literal = "&h";
    for (auto at = bytes.size(); at-- > 0;) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        literal += digits[byte >> 4];
        literal += digits[byte & 0xF];
    }
    return literal;
}

} // namespace

KeyValue readKeyValue(platform::Registry &registry, platform::RegKey keyRoot,
                      const std::string &keyName, const std::string &valueName)
{
    // Opened for reading only: an ordinary user may not open the machine-wide
    // keys for writing, and nothing here writes.
    platform::RegKey handle = 0;
    if (registry.openKey(keyRoot, keyName, 0, platform::KEY_READ, handle) !=
        platform::ERROR_SUCCESS)
        return {};
    // Built only after a successful open, so a failed one closes nothing.
    const OpenKey key(registry, handle);

    std::array<std::uint8_t, keyValueBufferSize> buffer{};
    // Goes in as the buffer's capacity and comes back as the number of bytes of data.
    std::uint32_t size = keyValueBufferSize;
    std::uint32_t type = platform::REG_NONE;
    if (registry.queryValue(key.key(), valueName, &type, buffer.data(), &size) !=
        platform::ERROR_SUCCESS)
        return {};
    // Must come before bytes.back() below, which is undefined on an empty view.
    if (size == 0)
        throw KeyValueError("registry value \"" + valueName + "\" holds no data");
    if (size > buffer.size())
        throw KeyValueError("registry value \"" + valueName + "\" reported " +
                            std::to_string(size) + " bytes for a buffer of " +
                            std::to_string(buffer.size()));

    std::string_view bytes(reinterpret_cast<const char *>(buffer.data()), size);
    // Applies to numbers too: 298 is stored as 2A 01 00 00, loses its last byte and becomes
    // "&h00012A". A string of just a NUL becomes empty text.
    if (bytes.back() == '\0')
        bytes.remove_suffix(1);

    switch (type) {
    case platform::REG_SZ:
        return {true, std::string(bytes)};
    case platform::REG_DWORD:
        return {true, numberLiteral(bytes)};
    default:
        return {true, std::nullopt};
    }
}

} // namespace about
