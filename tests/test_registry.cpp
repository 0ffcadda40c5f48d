// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory hive behind the registry calls, and the host's registry that
// is built on it.

#include "platform/system/memoryhive.h"
#include "platform/system/registry.h"
#include "support/toolscript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace
{

const char *const toolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

std::vector<std::uint8_t> bytes(std::initializer_list<int> list)
{
    return std::vector<std::uint8_t>(list.begin(), list.end());
}

using toolscript::ScopedPath;

void writeProgram(const QString &path, bool executable = true)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void open_data();
    void open();
    void query_data();
    void query();
    void queryAsksForSize();
    void handles();
    void hostDescribesTool_data();
    void hostDescribesTool();
    void hostLooksAgainEachTime();

private:
    static MemoryHive sample();
};

MemoryHive TestRegistry::sample()
{
    MemoryHive hive;
    hive.setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Tool", "Path", REG_SZ,
                  MemoryHive::textData("C:\\tool.exe"));
    hive.setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Tool", "Count", REG_DWORD,
                  bytes({0x78, 0x56, 0x34, 0x12}));
    hive.setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Tool", "Empty", REG_BINARY, {});
    hive.addKey(HKEY_CURRENT_USER, "Software\\Other");
    return hive;
}

void TestRegistry::open_data()
{
    QTest::addColumn<quint32>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<quint32>("options");
    QTest::addColumn<quint32>("access");
    QTest::addColumn<int>("status");

    const quint32 hklm = HKEY_LOCAL_MACHINE;
    QTest::newRow("exact") << hklm << "SOFTWARE\\Vendor\\Tool" << 0u << KEY_READ << 0;
    QTest::newRow("other case") << hklm << "software\\VENDOR\\tOOl" << 0u << KEY_READ << 0;
    QTest::newRow("key above") << hklm << "Software\\Vendor" << 0u << KEY_READ << 0;
    QTest::newRow("root itself") << hklm << "" << 0u << KEY_READ << 0;
    QTest::newRow("query only") << hklm << "SOFTWARE\\Vendor\\Tool" << 0u << KEY_QUERY_VALUE << 0;
    QTest::newRow("64-bit view") << hklm << "SOFTWARE\\Vendor\\Tool" << 0u
                                 << (KEY_READ | KEY_WOW64_64KEY) << 0;
    QTest::newRow("missing key") << hklm << "SOFTWARE\\Vendor\\Tol" << 0u << KEY_READ << 2;
    QTest::newRow("part of a name") << hklm << "SOFTWARE\\Vend" << 0u << KEY_READ << 2;
    QTest::newRow("other root") << quint32(HKEY_CURRENT_USER) << "SOFTWARE\\Vendor\\Tool" << 0u
                                << KEY_READ << 2;
    QTest::newRow("unknown handle") << 12345u << "SOFTWARE" << 0u << KEY_READ << 6;
    // Read and write rights together (0x2003F), as asked for by a reader
    // that opens for all key rights: an ordinary user gets no such key.
    QTest::newRow("read and write") << hklm << "SOFTWARE\\Vendor\\Tool" << 0u << 0x2003Fu << 5;
    QTest::newRow("set value") << hklm << "SOFTWARE\\Vendor\\Tool" << 0u << KEY_SET_VALUE << 5;
    QTest::newRow("all access") << hklm << "SOFTWARE\\Vendor\\Tool" << 0u << KEY_ALL_ACCESS << 5;
    QTest::newRow("bad options") << hklm << "SOFTWARE\\Vendor\\Tool" << 1u << KEY_READ << 87;
}

void TestRegistry::open()
{
    QFETCH(quint32, root);
    QFETCH(QString, path);
    QFETCH(quint32, options);
    QFETCH(quint32, access);
    QFETCH(int, status);

    MemoryHive hive = sample();
    RegKey key = 0;
    QCOMPARE(hive.openKey(root, path.toStdString(), options, access, key), status);
    if (status == ERROR_SUCCESS) {
        QVERIFY(key != 0);
        QCOMPARE(hive.closeKey(key), ERROR_SUCCESS);
    } else {
        QCOMPARE(key, RegKey(0));
    }
}

void TestRegistry::query_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("room");
    QTest::addColumn<int>("status");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<quint32>("size");
    QTest::addColumn<QByteArray>("data");

    const QByteArray text("C:\\tool.exe\0", 12);
    QTest::newRow("text") << "Path" << 1024u << 0 << REG_SZ << 12u << text;
    QTest::newRow("name in other case") << "PATH" << 1024u << 0 << REG_SZ << 12u << text;
    QTest::newRow("exact room") << "Path" << 12u << 0 << REG_SZ << 12u << text;
    QTest::newRow("one byte short") << "Path" << 11u << 234 << REG_SZ << 12u << QByteArray();
    QTest::newRow("number") << "Count" << 1024u << 0 << REG_DWORD << 4u
                            << QByteArray("\x78\x56\x34\x12");
    QTest::newRow("no data") << "Empty" << 1024u << 0 << REG_BINARY << 0u << QByteArray();
    QTest::newRow("missing") << "Paths" << 1024u << 2 << REG_NONE << 1024u << QByteArray();
}

void TestRegistry::query()
{
    QFETCH(QString, name);
    QFETCH(quint32, room);
    QFETCH(int, status);
    QFETCH(quint32, type);
    QFETCH(quint32, size);
    QFETCH(QByteArray, data);

    MemoryHive hive = sample();
    RegKey key = 0;
    QCOMPARE(hive.openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Tool", 0, KEY_READ, key), 0);
    // A buffer larger than the room given: nothing may be written past the room.
    std::vector<std::uint8_t> buffer(2048, 0xAA);
    std::uint32_t gotType = REG_NONE;
    std::uint32_t gotSize = room;
    QCOMPARE(hive.queryValue(key, name.toStdString(), &gotType, buffer.data(), &gotSize), status);
    QCOMPARE(gotType, type);
    QCOMPARE(gotSize, size);
    const QByteArray written(reinterpret_cast<const char *>(buffer.data()), qsizetype(data.size()));
    QCOMPARE(written, data);
    QVERIFY(std::all_of(buffer.begin() + data.size(), buffer.end(),
                        [](std::uint8_t b) { return b == 0xAA; }));
    QCOMPARE(hive.closeKey(key), 0);
}

void TestRegistry::queryAsksForSize()
{
    MemoryHive hive = sample();
    RegKey key = 0;
    QCOMPARE(hive.openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Tool", 0, KEY_READ, key), 0);
    std::uint32_t type = REG_NONE;
    std::uint32_t size = 0;
    QCOMPARE(hive.queryValue(key, "Path", &type, nullptr, &size), 0);
    QCOMPARE(size, 12u);
    QCOMPARE(type, REG_SZ);
    std::uint8_t byte = 0;
    QCOMPARE(hive.queryValue(key, "Path", nullptr, &byte, nullptr), ERROR_INVALID_PARAMETER);
    QCOMPARE(hive.closeKey(key), 0);
}

void TestRegistry::handles()
{
    MemoryHive hive = sample();
    RegKey vendor = 0;
    QCOMPARE(hive.openKey(HKEY_LOCAL_MACHINE, "Software\\Vendor", 0, KEY_READ, vendor), 0);
    RegKey tool = 0;
    QCOMPARE(hive.openKey(vendor, "tool", 0, KEY_READ, tool), 0);
    QVERIFY(tool != vendor);
    std::uint8_t buffer[16] = {};
    std::uint32_t size = sizeof buffer;
    QCOMPARE(hive.queryValue(tool, "Count", nullptr, buffer, &size), 0);
    QCOMPARE(size, 4u);

    QCOMPARE(hive.closeKey(vendor), 0);
    QCOMPARE(hive.closeKey(vendor), ERROR_INVALID_HANDLE);
    size = sizeof buffer;
    QCOMPARE(hive.queryValue(vendor, "Count", nullptr, buffer, &size), ERROR_INVALID_HANDLE);
    // The key opened below it stays open.
    QCOMPARE(hive.queryValue(tool, "Count", nullptr, buffer, &size), 0);
    QCOMPARE(hive.closeKey(tool), 0);
    QCOMPARE(hive.closeKey(HKEY_LOCAL_MACHINE), 0);
}

void TestRegistry::hostDescribesTool_data()
{
    QTest::addColumn<QStringList>("programs");      // put in the first folder of PATH
    QTest::addColumn<QStringList>("laterPrograms"); // in the second
    QTest::addColumn<QStringList>("plainFiles");    // not executable, first folder
    QTest::addColumn<QString>("expected");          // folder index and name, or empty

    QTest::newRow("none") << QStringList() << QStringList() << QStringList() << QString();
    QTest::newRow("hardinfo") << QStringList{"hardinfo"} << QStringList() << QStringList()
                              << "0/hardinfo";
    QTest::newRow("kinfocenter") << QStringList{"kinfocenter"} << QStringList() << QStringList()
                                 << "0/kinfocenter";
    QTest::newRow("cpu-x") << QStringList{"cpu-x"} << QStringList() << QStringList() << "0/cpu-x";
    QTest::newRow("lshw-gtk") << QStringList{"lshw-gtk"} << QStringList() << QStringList()
                              << "0/lshw-gtk";
    QTest::newRow("preferred first") << QStringList{"lshw-gtk", "cpu-x", "kinfocenter"}
                                     << QStringList{"hardinfo"} << QStringList() << "1/hardinfo";
    QTest::newRow("first folder wins")
        << QStringList{"cpu-x"} << QStringList{"cpu-x"} << QStringList() << "0/cpu-x";
    QTest::newRow("not executable")
        << QStringList() << QStringList() << QStringList{"hardinfo"} << QString();
    QTest::newRow("not executable, next one") << QStringList{"kinfocenter"} << QStringList()
                                              << QStringList{"hardinfo"} << "0/kinfocenter";
    QTest::newRow("other programs") << QStringList{"msinfo32", "sysinfo", "MSINFO32.EXE"}
                                    << QStringList() << QStringList() << QString();
}

void TestRegistry::hostDescribesTool()
{
    QFETCH(QStringList, programs);
    QFETCH(QStringList, laterPrograms);
    QFETCH(QStringList, plainFiles);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString folders[] = {temp.filePath("first bin"), temp.filePath("second bin")};
    for (const QString &folder : folders)
        QVERIFY(QDir().mkpath(folder));
    for (const QString &name : programs)
        writeProgram(folders[0] + '/' + name);
    for (const QString &name : laterPrograms)
        writeProgram(folders[1] + '/' + name);
    for (const QString &name : plainFiles)
        writeProgram(folders[0] + '/' + name, false);

    const ScopedPath path(folders[0] + ':' + folders[1]);
    const std::unique_ptr<Registry> host = hostRegistry();

    RegKey key = 0;
    const RegStatus opened = host->openKey(HKEY_LOCAL_MACHINE, toolKey, 0, KEY_READ, key);
    if (expected.isEmpty()) {
        QCOMPARE(opened, ERROR_FILE_NOT_FOUND);
        return;
    }
    QCOMPARE(opened, ERROR_SUCCESS);
    std::uint8_t buffer[1024] = {};
    std::uint32_t size = sizeof buffer;
    std::uint32_t type = REG_NONE;
    QCOMPARE(host->queryValue(key, "PATH", &type, buffer, &size), 0);
    QCOMPARE(host->closeKey(key), 0);
    QCOMPARE(type, REG_SZ);
    const QString want = folders[expected.left(1).toInt()] + expected.mid(1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), size),
             QFile::encodeName(want) + QByteArray(1, '\0'));

    // The host's registry holds nothing else the program might look for.
    QCOMPARE(host->openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", 0,
                           KEY_READ, key),
             ERROR_FILE_NOT_FOUND);
    // And it is read-only.
    QCOMPARE(host->openKey(HKEY_LOCAL_MACHINE, toolKey, 0, 0x2003F, key), ERROR_ACCESS_DENIED);
}

void TestRegistry::hostLooksAgainEachTime()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const ScopedPath path(temp.path());
    RegKey key = 0;
    QCOMPARE(hostRegistry()->openKey(HKEY_LOCAL_MACHINE, toolKey, 0, KEY_READ, key),
             ERROR_FILE_NOT_FOUND);
    writeProgram(temp.filePath("hardinfo"));
    QCOMPARE(hostRegistry()->openKey(HKEY_LOCAL_MACHINE, toolKey, 0, KEY_READ, key), ERROR_SUCCESS);
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
