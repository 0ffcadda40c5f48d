// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry as the three Windows calls RegOpenKeyExA, RegQueryValueExA and
// RegCloseKey see it: status codes (0 on success), value types, and values
// copied into the caller's byte buffer. Free of Qt, so that the Windows
// backend and the value reader built on it also cross-compile on their own.
//
// The constants carry their Windows names and values. <windows.h> defines the
// same names as macros: a file that needs both includes this header first.

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{

// An open key or one of the predefined root keys. 0 is no key.
using RegKey = std::uintptr_t;
using RegStatus = std::int32_t;

// Predefined root keys.
constexpr RegKey HKEY_CLASSES_ROOT = 0x80000000;
constexpr RegKey HKEY_CURRENT_USER = 0x80000001;
constexpr RegKey HKEY_LOCAL_MACHINE = 0x80000002;
constexpr RegKey HKEY_USERS = 0x80000003;

// Status codes.
constexpr RegStatus ERROR_SUCCESS = 0;
constexpr RegStatus ERROR_FILE_NOT_FOUND = 2;
constexpr RegStatus ERROR_ACCESS_DENIED = 5;
constexpr RegStatus ERROR_INVALID_HANDLE = 6;
constexpr RegStatus ERROR_INVALID_PARAMETER = 87;
constexpr RegStatus ERROR_MORE_DATA = 234;

// Access rights for opening a key.
constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr std::uint32_t KEY_NOTIFY = 0x0010;
constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
constexpr std::uint32_t KEY_WOW64_64KEY = 0x0100;
constexpr std::uint32_t KEY_WOW64_32KEY = 0x0200;
constexpr std::uint32_t READ_CONTROL = 0x00020000;
constexpr std::uint32_t KEY_READ =
    READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

// Options for opening a key.
constexpr std::uint32_t REG_OPTION_OPEN_LINK = 0x8;

// Value types.
constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_MULTI_SZ = 7;

class Registry
{
public:
    virtual ~Registry() = default;

    // RegOpenKeyExA: opens the key at subKey (backslash-separated, 8-bit text)
    // below parent, a root key or an open key. On success returns
    // ERROR_SUCCESS and sets result; otherwise returns the failure's code and
    // leaves result alone.
    virtual RegStatus openKey(RegKey parent, const std::string &subKey, std::uint32_t options,
                              std::uint32_t samDesired, RegKey &result) = 0;

    // RegQueryValueExA: reads the value valueName of an open key. type, when
    // given, receives the value type. *dataSize holds the buffer's size on the
    // way in and the number of bytes of the value on the way out. When the
    // value needs more than *dataSize bytes, returns ERROR_MORE_DATA with the
    // size needed in *dataSize and writes nothing to data. A null data asks
    // only for the size.
    virtual RegStatus queryValue(RegKey key, const std::string &valueName, std::uint32_t *type,
                                 std::uint8_t *data, std::uint32_t *dataSize) = 0;

    // RegCloseKey.
    virtual RegStatus closeKey(RegKey key) = 0;

    // How the paths in this registry's values are written: as Windows writes
    // them (a Windows registry, or one standing in for it), or already in
    // the form of the system the program runs on (a description of the host
    // made there), to be used as they are.
    enum class PathForm { Windows, Native };
    virtual PathForm pathForm() const { return PathForm::Windows; }
};

// Where the system keeps the place of its system-information tool, below
// HKEY_LOCAL_MACHINE: the tool's full path in this key's value.
constexpr const char *SystemInformationKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char *SystemInformationValue = "PATH";

// The registry of the machine the program runs on: the real one on Windows,
// elsewhere a read-only description of the host (see registry_host.cpp).
// Each call takes a fresh look at the host.
std::unique_ptr<Registry> hostRegistry();

} // namespace platform
