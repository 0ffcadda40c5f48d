// SPDX-License-Identifier: GPL-3.0-or-later
#include "memoryhive.h"

#include <algorithm>
#include <cstring>

namespace platform
{

namespace
{

// What an open of a read-only hive may ask for: reading, the choice of view
// and the generic forms of both.
constexpr std::uint32_t GENERIC_READ = 0x80000000;
constexpr std::uint32_t MAXIMUM_ALLOWED = 0x02000000;
constexpr std::uint32_t readOnlyRights =
    KEY_READ | KEY_WOW64_64KEY | KEY_WOW64_32KEY | GENERIC_READ | MAXIMUM_ALLOWED;

} // namespace

// Changes only the ASCII letters a to z, whatever the locale, and leaves every other byte alone.
// The maps compare exact bytes, so each path or value name must pass through here before it is
// stored or looked up.
std::string MemoryHive::fold(std::string_view name)
{
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return folded;
}

bool MemoryHive::isRoot(RegKey key)
{
    // The range reaches past the four roots named in registry.h. Handles given out by openKey
    // count up from 1, which keeps them apart from it.
    return key >= HKEY_CLASSES_ROOT && key <= 0x80000006;
}

std::vector<std::uint8_t> MemoryHive::textData(std::string_view text)
{
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

void MemoryHive::addKey(RegKey root, std::string_view path)
{
    const std::string folded = fold(path);
    // The root gets an entry of its own, so that openKey with an empty subKey finds it. The map's
    // operator[] leaves the values of a key that already exists untouched.
    m_keys[{root, std::string()}];
    // For "A\B\C" the loop adds "A" and "A\B"; the full path follows after it.
    for (std::size_t at = folded.find('\\'); at != std::string::npos;
         at = folded.find('\\', at + 1))
        m_keys[{root, folded.substr(0, at)}];
    m_keys[{root, folded}];
}

void MemoryHive::setValue(RegKey root, std::string_view keyPath, std::string_view name,
                          std::uint32_t type, std::vector<std::uint8_t> data)
{
    addKey(root, keyPath);
    m_keys[{root, fold(keyPath)}][fold(name)] = Value{type, std::move(data)};
}

RegStatus MemoryHive::openKey(RegKey parent, const std::string &subKey, std::uint32_t options,
                              std::uint32_t samDesired, RegKey &result)
{
    Place place;
    if (isRoot(parent)) {
        place = {parent, fold(subKey)};
    } else {
        const auto open = m_open.find(parent);
        if (open == m_open.end())
            return ERROR_INVALID_HANDLE;
        place = open->second;
        // An empty subKey opens the same key again under a new handle. Below "SOFTWARE",
        // "Microsoft" gives "SOFTWARE\MICROSOFT"; below an opened root, whose path is empty, no
        // separator is put in front.
        if (!subKey.empty())
            place.second += (place.second.empty() ? "" : "\\") + fold(subKey);
    }
    if (options != 0 && options != REG_OPTION_OPEN_LINK)
        return ERROR_INVALID_PARAMETER;
    if (!m_keys.contains(place))
        return ERROR_FILE_NOT_FOUND;
    if (samDesired & ~readOnlyRights)
        return ERROR_ACCESS_DENIED;
    // Reached only when all checks have passed, so a failed open leaves result as it was.
    result = m_nextHandle++;
    m_open[result] = place;
    return ERROR_SUCCESS;
}

RegStatus MemoryHive::queryValue(RegKey key, const std::string &valueName, std::uint32_t *type,
                                 std::uint8_t *data, std::uint32_t *dataSize)
{
    const auto open = m_open.find(key);
    if (open == m_open.end())
        return ERROR_INVALID_HANDLE;
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    // at() finds the key: openKey records only places present in m_keys, and no key is ever
    // removed.
    const Values &values = m_keys.at(open->second);
    const auto found = values.find(fold(valueName));
    if (found == values.end())
        return ERROR_FILE_NOT_FOUND;
    const Value &value = found->second;
    if (type)
        *type = value.type;
    if (!dataSize)
        return ERROR_SUCCESS;
    const auto needed = std::uint32_t(value.data.size());
    // The caller's room is saved before *dataSize is overwritten. A 5-byte value asked for with
    // room for 4 reports 5 and copies nothing.
    const std::uint32_t room = *dataSize;
    *dataSize = needed;
    if (!data)
        return ERROR_SUCCESS;
    if (needed > room)
        return ERROR_MORE_DATA;
    // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
    if (needed > 0)
        std::memcpy(data, value.data.data(), needed);
    return ERROR_SUCCESS;
}

RegStatus MemoryHive::closeKey(RegKey key)
{
    if (isRoot(key))
        return ERROR_SUCCESS; // as Windows, which never closes a root
    // Closing a handle twice gives ERROR_INVALID_HANDLE the second time.
    return m_open.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace platform
