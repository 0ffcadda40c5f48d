// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows registry backend and the value reader on the real registry
// calls, cross-built and run under Wine. The values were written into the
// registry by run.sh before this starts. Prints one line per failed check and
// exits with 1 when any failed.

#include "about/keyvalue.h"
#include "platform/system/registry.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

using namespace platform;

namespace
{

// Each failed check adds one here, and main() turns the total into the summary line and the exit
// code.
int failures = 0;

// Records a failure and returns, so the checks after a failed one still run and a single run
// reports them all.
void check(bool ok, const std::string &what)
{
    if (!ok) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    }
}

const char *const testKey = "SOFTWARE\\Scribalon Test";

// Reads a value and compares what came back with what was expected: not read
// (nullopt), read without text (""), or read with this text (any other: the
// text after a leading '=').
void expectValue(Registry &registry, const std::string &key, const std::string &name,
                 const std::optional<std::string> &expected)
{
    // The root is fixed to HKEY_LOCAL_MACHINE, so the keys passed in are paths below it.
    const about::KeyValue value = about::readKeyValue(registry, HKEY_LOCAL_MACHINE, key, name);
    const std::string what = key + " / " + name;
    if (!expected) {
        check(!value.read, what + ": read, though it should not be");
        return;
    }
    check(value.read, what + ": not read");
    // An expected "" means no text at all, while "=" means a text of length zero. The leading '='
    // keeps the two cases apart.
    if (expected->empty()) {
        check(!value.text, what + ": has a text, though its type has none");
    } else {
        const std::string want = expected->substr(1);
        // The text is tested before it is dereferenced. The message is built even when the check
        // passes, hence value_or() for a value without text.
        check(value.text && *value.text == want,
              what + ": \"" + value.text.value_or("(none)") + "\" instead of \"" + want + "\"");
    }
}

// Passes only when reading the value under testKey throws about::KeyValueError. An exception of an
// unrelated type is not caught here and would end the run.
void expectThrows(Registry &registry, const std::string &name)
{
    try {
        about::readKeyValue(registry, HKEY_LOCAL_MACHINE, testKey, name);
        check(false, name + ": read without an error");
    } catch (const about::KeyValueError &) {
    }
}

void readerOnRealRegistry()
{
    const std::unique_ptr<Registry> registry = hostRegistry();
    const std::string toolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    const std::string locationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
    const std::string tool =
        "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";

    expectValue(*registry, toolKey, "PATH", "=" + tool);
    // The same value again with key and name in lower case, since the registry ignores case when
    // it looks up names.
    expectValue(*registry, "software\\microsoft\\shared tools\\msinfo", "path", "=" + tool);
    expectValue(*registry, locationKey, "MSINFO",
                "=C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\");

    expectValue(*registry, testKey, "Text", "=C:\\Tools\\tool.exe");
    expectValue(*registry, testKey, "Empty", "=");
    // 1023 characters and the final NUL make 1024 bytes, which must still be read whole. One
    // character more makes 1025 bytes and must count as not read.
    expectValue(*registry, testKey, "Long1023", "=" + std::string(1023, 'a'));
    expectValue(*registry, testKey, "Long1024", std::nullopt);
    // Numbers come back as "&h" and upper-case hex digits, padded with zeros to at least six: zero
    // gives &h000000, while larger values take eight digits.
    expectValue(*registry, testKey, "Small", "=&hABCDEF");
    expectValue(*registry, testKey, "Big", "=&h12345678");
    expectValue(*registry, testKey, "Signed", "=&h80000001");
    expectValue(*registry, testKey, "Zero", "=&h000000");
    expectValue(*registry, testKey, "Expand", "");
    expectValue(*registry, testKey, "Binary", "");
    expectValue(*registry, testKey, "Missing", std::nullopt);
    expectValue(*registry, "SOFTWARE\\Scribalon Missing", "Text", std::nullopt);
    // These two must end in an exception, unlike a missing value, which is reported as not read.
    expectThrows(*registry, "NoBytesText");
    expectThrows(*registry, "NoBytesBinary");
}

void backendCalls()
{
    const std::unique_ptr<Registry> registry = hostRegistry();
    RegKey key = 0;
    check(registry->openKey(HKEY_LOCAL_MACHINE, testKey, 0, KEY_READ, key) == ERROR_SUCCESS &&
              key != 0,
          "open for reading");

    std::uint8_t buffer[1024] = {};
    std::uint32_t type = REG_NONE;
    // The size goes in as the room in the buffer and comes back as the size of the data, so it is
    // set anew before each query.
    std::uint32_t size = sizeof buffer;
    check(registry->queryValue(key, "Text", &type, buffer, &size) == ERROR_SUCCESS,
          "query of Text");
    // C:\Tools\tool.exe has 17 characters. With the final NUL that is 18 bytes, the NUL at index
    // 17.
    check(type == REG_SZ && size == 18 && buffer[17] == 0, "Text: type, size and final NUL");

    // Four bytes cannot hold the 18 of Text, so the call must fail and still report the full size
    // needed.
    size = 4;
    check(registry->queryValue(key, "Text", &type, buffer, &size) == ERROR_MORE_DATA,
          "query into a small buffer");
    check(size == 18, "size needed after ERROR_MORE_DATA: " + std::to_string(size));

    size = sizeof buffer;
    check(registry->queryValue(key, "Long1024", &type, buffer, &size) == ERROR_MORE_DATA,
          "query of Long1024");
    check(size == 1025, "size needed by Long1024: " + std::to_string(size));

    size = sizeof buffer;
    // The number 0x00ABCDEF lies in memory as EF CD AB 00, so the first byte is 0xEF and the
    // fourth is 0.
    check(registry->queryValue(key, "Small", &type, buffer, &size) == ERROR_SUCCESS &&
              type == REG_DWORD && size == 4 && buffer[0] == 0xEF && buffer[3] == 0,
          "Small: stored least significant byte first");

    size = sizeof buffer;
    check(registry->queryValue(key, "Missing", &type, buffer, &size) == ERROR_FILE_NOT_FOUND,
          "query of a missing value");

    // This path is relative to the key opened above, so that key has to stay open until here and
    // is closed last.
    RegKey below = 0;
    check(registry->openKey(key, "Below", 0, KEY_READ, below) == ERROR_SUCCESS,
          "open below an open key");
    check(registry->closeKey(below) == ERROR_SUCCESS, "close the key below");
    check(registry->closeKey(key) == ERROR_SUCCESS, "close");

    // The open is expected to fail, so there is no handle to close afterwards.
    RegKey none = 0;
    check(registry->openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Scribalon Missing", 0, KEY_READ, none) ==
              ERROR_FILE_NOT_FOUND,
          "open of a missing key");
}

} // namespace

int main()
{
    readerOnRealRegistry();
    backendCalls();
    std::printf("%s: %d failed\n", failures ? "FAILED" : "passed", failures);
    return failures ? 1 : 0;
}
