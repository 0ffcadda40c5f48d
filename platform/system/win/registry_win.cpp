// SPDX-License-Identifier: GPL-3.0-or-later
// The host's registry on Windows: the registry calls of advapi32, unchanged.

#include "platform/system/registry.h"

namespace
{
// Kept under other names before <windows.h> turns the originals into macros,
// so that they can be checked against Windows' own values below.
constexpr platform::RegStatus ourMoreData = platform::ERROR_MORE_DATA;
constexpr std::uint32_t ourKeyRead = platform::KEY_READ;
constexpr std::uint32_t ourDword = platform::REG_DWORD;
} // namespace

// From here on the Windows names are <windows.h>'s macros.
#include <windows.h>

static_assert(ourMoreData == ERROR_MORE_DATA);
static_assert(ourKeyRead == KEY_READ);
static_assert(ourDword == REG_DWORD);

namespace platform
{

namespace
{

// The predefined keys are 32-bit values that Windows sign-extends into a
// 64-bit handle (HKEY_LOCAL_MACHINE is (HKEY)(LONG)0x80000002); open keys
// are handles as they are.
HKEY toHkey(RegKey key)
{
    if (key >= 0x80000000 && key <= 0xFFFFFFFF)
        return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(key)));
    return reinterpret_cast<HKEY>(key);
}

class WindowsRegistry final : public Registry
{
public:
    RegStatus openKey(RegKey parent, const std::string &subKey, std::uint32_t options,
                      std::uint32_t samDesired, RegKey &result) override
    {
        HKEY opened = nullptr;
        const LONG status =
            RegOpenKeyExA(toHkey(parent), subKey.c_str(), options, samDesired, &opened);
        if (status == ERROR_SUCCESS)
            result = reinterpret_cast<RegKey>(opened);
        return status;
    }

    RegStatus queryValue(RegKey key, const std::string &valueName, std::uint32_t *type,
                         std::uint8_t *data, std::uint32_t *dataSize) override
    {
        DWORD winType = 0;
        DWORD size = dataSize ? *dataSize : 0;
        const LONG status =
            RegQueryValueExA(toHkey(key), valueName.c_str(), nullptr, type ? &winType : nullptr,
                             data, dataSize ? &size : nullptr);
        if (type && (status == ERROR_SUCCESS || status == ERROR_MORE_DATA))
            *type = winType;
        if (dataSize && (status == ERROR_SUCCESS || status == ERROR_MORE_DATA))
            *dataSize = size;
        return status;
    }

    RegStatus closeKey(RegKey key) override { return RegCloseKey(toHkey(key)); }
};

} // namespace

std::unique_ptr<Registry> hostRegistry()
{
    static_assert(sizeof(RegKey) == sizeof(HKEY));
    return std::make_unique<WindowsRegistry>();
}

} // namespace platform
