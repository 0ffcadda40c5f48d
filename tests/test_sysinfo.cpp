// SPDX-License-Identifier: GPL-3.0-or-later
// The registry value reader and the system-information launcher, over a hive
// with byte-exact values and over the host's registry, starting real programs
// and answering real message boxes.

#include "about/keyvalue.h"
#include "about/sysinfo.h"
#include "platform/system/memoryhive.h"
#include "platform/system/registry.h"
#include "support/modal.h"
#include "support/toolscript.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace
{

// Checks how registry values become text and how the launcher picks a program from them. Data
// slots describe a value's type and raw bytes. The test slots place them in a MemoryHive behind
// RecordingRegistry, call GetKeyValue or StartSysInfo, then compare the text, the keys asked for
// and the count of open keys. Launcher tests also write scripts into a temporary folder that is
// new for each row, and learn from a marker file which script ran, or from ModalAnswerer which
// message was shown. The host tests leave out the registry argument and control the result through
// PATH instead.
const char *const toolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char *const locationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");

// A hive that also records how it was used: the keys asked for, with the
// access asked for, and how many keys are open.
class RecordingRegistry final : public Registry
{
public:
    // Tests fill this hive directly, so setting up values leaves no trace in the records below.
    MemoryHive hive;
    QStringList asked;
    QList<std::uint32_t> access;
    // Only successful opens and closes change the count, so 0 after a call means that each key
    // opened was also closed.
    int openKeys = 0;

    RegStatus openKey(RegKey parent, const std::string &subKey, std::uint32_t options,
                      std::uint32_t samDesired, RegKey &result) override
    {
        // Recorded before the lookup, so a key that does not exist still counts as asked for. The
        // launcher rows without a location key depend on this.
        asked << QString::fromStdString(subKey);
        access << samDesired;
        const RegStatus status = hive.openKey(parent, subKey, options, samDesired, result);
        if (status == ERROR_SUCCESS)
            ++openKeys;
        return status;
    }
    RegStatus queryValue(RegKey key, const std::string &valueName, std::uint32_t *type,
                         std::uint8_t *data, std::uint32_t *dataSize) override
    {
        return hive.queryValue(key, valueName, type, data, dataSize);
    }
    RegStatus closeKey(RegKey key) override
    {
        const RegStatus status = hive.closeKey(key);
        if (status == ERROR_SUCCESS)
            --openKeys;
        return status;
    }
    PathForm pathForm() const override { return hive.pathForm(); }
};

// A registry that says it wrote more than the buffer holds.
class OverstatingRegistry final : public Registry
{
public:
    // Every call counts here, because opening and closing cannot fail in this class.
    int openKeys = 0;
    RegStatus openKey(RegKey, const std::string &, std::uint32_t, std::uint32_t,
                      RegKey &result) override
    {
        ++openKeys;
        result = 1;
        return ERROR_SUCCESS;
    }
    // Leaves the data pointer unused and reports success with 2000 bytes of text, well above the
    // 1024 bytes that the longest readable value has. The caller must pass both a type and a size
    // pointer.
    RegStatus queryValue(RegKey, const std::string &, std::uint32_t *type, std::uint8_t *,
                         std::uint32_t *dataSize) override
    {
        *type = REG_SZ;
        *dataSize = 2000;
        return ERROR_SUCCESS;
    }
    RegStatus closeKey(RegKey) override
    {
        --openKeys;
        return ERROR_SUCCESS;
    }
};

std::vector<std::uint8_t> toBytes(const QByteArray &data)
{
    // Copies by iterator, so NULs inside the data are kept, and a char such as '\xef' becomes the
    // byte 239 even where char is signed.
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

QByteArray nul(const QByteArray &text)
{
    // The NUL is built with an explicit count, as appending the literal "\0" would add nothing. An
    // empty text thus becomes one byte, which is a different case from a value of no bytes.
    return text + QByteArray(1, '\0');
}

using toolscript::ScopedPath;

// Both markers are negative, so they cannot be mistaken for a registry type, where even REG_NONE
// is a valid choice. This is why the type columns are int.
constexpr int noKey = -2;
constexpr int noValue = -1;

} // namespace

class TestSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void getKeyValue_data();
    void getKeyValue();
    void getKeyValueMissing_data();
    void getKeyValueMissing();
    void getKeyValueStaysInBuffer();
    void startSysInfo_data();
    void startSysInfo();
    void hostStartsTool_data();
    void hostStartsTool();
    void hostWithoutTool();

private:
    // Held by pointer so that init() can replace the folder for every row.
    QScopedPointer<QTemporaryDir> m_temp;
    QString path(const QString &name) const { return m_temp->filePath(name); }
    void letToolsGo();
    // A script at a path of exactly length bytes, in nested folders.
    QString longToolPath(int length);
};

// Qt Test runs this before each test function and each data row. Replacing the folder deletes the
// previous one, so no marker, go file or script of an earlier row can affect the next.
void TestSysInfo::init()
{
    m_temp.reset(new QTemporaryDir);
    QVERIFY(m_temp->isValid());
    QVERIFY(QDir(m_temp->path()).mkpath("Shared Tools"));
}

// Creates the empty file whose path was given to each script. A failing QVERIFY here leaves only
// this helper: the failure is recorded, but the calling test goes on.
void TestSysInfo::letToolsGo()
{
    QFile go(path("go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
}

// Returns an empty string if a folder or the script cannot be made. The length is counted in
// characters, which equal bytes as long as the temporary folder's path is ASCII.
QString TestSysInfo::longToolPath(int length)
{
    QString folder = m_temp->path();
    // Each round adds 200 characters, a slash and 199 letters, and leaves at least 2 for the slash
    // and a file name. With a folder of 30 characters and a length of 1023, the path grows to 830,
    // and the last name gets 1023 - 830 - 1 = 192 letters. No single name exceeds 200, below the
    // usual limit of 255.
    while (length - folder.size() > 201) {
        folder += '/' + QString(199, 'd');
        if (!QDir().mkpath(folder))
            return QString();
    }
    const QString tool = folder + '/' + QString(length - folder.size() - 1, 't');
    return tool.size() == length && toolscript::write(tool, path("marker"), path("go")) ? tool
                                                                                        : QString();
}

void TestSysInfo::getKeyValue_data()
{
    QTest::addColumn<std::uint32_t>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("keyVal"); // what the caller passed was "as passed"

    // These two probe the limit of 1024 bytes: 1023 characters with a NUL and 1024 without one
    // both fit, while 1024 with a NUL make 1025 bytes and fail.
    const QByteArray a1023(1023, 'a');
    const QByteArray a1024(1024, 'a');
    QTest::newRow("text") << REG_SZ << nul("C:\\Tools\\tool.exe") << true << "C:\\Tools\\tool.exe";
    QTest::newRow("text without NUL keeps its last character")
        << REG_SZ << QByteArray("C:\\tool.exe") << true << "C:\\tool.exe";
    QTest::newRow("1023 characters and NUL") << REG_SZ << nul(a1023) << true << QString(a1023);
    QTest::newRow("1024 characters, no NUL") << REG_SZ << a1024 << true << QString(a1024);
    // A failed read empties the caller's string; it does not leave "as passed" in it.
    QTest::newRow("1024 characters and NUL: too long") << REG_SZ << nul(a1024) << false << "";
    QTest::newRow("empty text") << REG_SZ << nul("") << true << "";
    // The explicit length of 3 is needed because the constructor would otherwise stop at the NUL
    // after "a".
    QTest::newRow("NUL inside stays")
        << REG_SZ << nul(QByteArray("a\0b", 3)) << true << QString(QByteArray("a\0b", 3));
    QTest::newRow("two final NULs lose one")
        << REG_SZ << nul(nul("ab")) << true << QString(nul("ab"));
    // The stored bytes are read as UTF-8, so the two bytes c3 a9 become one character.
    QTest::newRow("8-bit text") << REG_SZ << nul("caf\xc3\xa9") << true
                                << QString::fromUtf8("café");
    // Numbers are stored with the lowest byte first: ef cd ab 00 is 0x00ABCDEF. With a top byte of
    // zero, six digits are expected, so ten gives 00000A; otherwise the top byte is written too.
    QTest::newRow("number, top byte zero")
        << REG_DWORD << QByteArray("\xef\xcd\xab\x00", 4) << true << "&hABCDEF";
    QTest::newRow("number, top byte set")
        << REG_DWORD << QByteArray("\x78\x56\x34\x12", 4) << true << "&h12345678";
    // The value 0x80000001 must come out as unsigned hex, without a minus sign.
    QTest::newRow("number, sign bit")
        << REG_DWORD << QByteArray("\x01\x00\x00\x80", 4) << true << "&h80000001";
    QTest::newRow("number ten") << REG_DWORD << QByteArray("\x0a\x00\x00\x00", 4) << true
                                << "&h00000A";
    QTest::newRow("number zero") << REG_DWORD << QByteArray(4, '\0') << true << "&h000000";
    // For types other than text and number the read reports success yet leaves the caller's string
    // alone. Callers can't take true to mean that the string was set.
    QTest::newRow("expandable text") << REG_EXPAND_SZ << nul("%SystemRoot%") << true << "as passed";
    QTest::newRow("raw bytes") << REG_BINARY << QByteArray("\x01\x02", 2) << true << "as passed";
    QTest::newRow("text list") << REG_MULTI_SZ << nul(nul("a")) << true << "as passed";
    QTest::newRow("no type") << REG_NONE << QByteArray("x") << true << "as passed";
}

void TestSysInfo::getKeyValue()
{
    QFETCH(std::uint32_t, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, read);
    QFETCH(QString, keyVal);

    RecordingRegistry registry;
    registry.hive.setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor", "Value", type, toBytes(data));
    // A start value that no read produces tells a string left alone from one that was emptied.
    QString KeyVal = QStringLiteral("as passed");
    QCOMPARE(GetKeyValue(registry, HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor", "Value", KeyVal), read);
    QCOMPARE(KeyVal, keyVal);
    QCOMPARE(registry.openKeys, 0);
    // Comparing the whole list also proves that exactly one key was opened, for reading only.
    QCOMPARE(registry.access, QList<std::uint32_t>{KEY_READ});
}

void TestSysInfo::getKeyValueMissing_data()
{
    QTest::addColumn<quint32>("root");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("throws");

    const quint32 hklm = HKEY_LOCAL_MACHINE;
    QTest::newRow("missing key") << hklm << "SOFTWARE\\Other"
                                 << "Value" << nul("x") << false;
    QTest::newRow("other root") << quint32(HKEY_CURRENT_USER) << "SOFTWARE\\Vendor"
                                << "Value" << nul("x") << false;
    QTest::newRow("missing value") << hklm << "SOFTWARE\\Vendor"
                                   << "Other" << nul("x") << false;
    // Here the value exists but has zero bytes, which is an error of its own: an exception, not a
    // result of false.
    QTest::newRow("no data") << hklm << "SOFTWARE\\Vendor"
                             << "Value" << QByteArray() << true;
}

void TestSysInfo::getKeyValueMissing()
{
    QFETCH(quint32, root);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, data);
    QFETCH(bool, throws);

    // The outcome must not depend on the stored type. Each round has a new registry, so its count
    // of open keys starts at 0.
    for (const std::uint32_t type : {REG_SZ, REG_DWORD, REG_BINARY}) {
        RecordingRegistry registry;
        registry.hive.setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor", "Value", type,
                               toBytes(data));
        QString KeyVal = QStringLiteral("as passed");
        if (throws) {
            QVERIFY_THROWS_EXCEPTION(about::KeyValueError,
                                     GetKeyValue(registry, root, key, value, KeyVal));
        } else {
            QVERIFY(!GetKeyValue(registry, root, key, value, KeyVal));
            QCOMPARE(KeyVal, QString());
        }
        // Checked after the exception as well, so the key must be closed on that way out too.
        QCOMPARE(registry.openKeys, 0);
    }
}

// A size above the buffer's, reported together with success, must end in KeyValueError instead of
// a read past the buffer, and the key must still be closed.
void TestSysInfo::getKeyValueStaysInBuffer()
{
    OverstatingRegistry registry;
    QString KeyVal;
    QVERIFY_THROWS_EXCEPTION(about::KeyValueError,
                             GetKeyValue(registry, HKEY_LOCAL_MACHINE, "SOFTWARE", "X", KeyVal));
    QCOMPARE(registry.openKeys, 0);
}

void TestSysInfo::startSysInfo_data()
{
    // Values may name "$T", the test's folder; "$LONG" is a tool of its own
    // whose full path is 1023 bytes long, the longest that fits. A type of noKey leaves the key
    // out, noValue has the key without the value.
    QTest::addColumn<int>("toolType");
    QTest::addColumn<QByteArray>("toolPath");
    QTest::addColumn<int>("locationType");
    QTest::addColumn<QByteArray>("location");
    // Files to make below $T: "tool:" scripts, "folder:" and "plain:" files.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("lowerCaseNames"); // the hive's keys and values
    QTest::addColumn<QString>("started");     // below $T, or empty: a message
    // True just in the rows where reading the tool's PATH value returns false: key missing, value
    // missing or text too long. Once that read succeeds or throws, the location isn't consulted,
    // even if no program can be started.
    QTest::addColumn<bool>("locationAsked");

    const int sz = int(REG_SZ);
    const QByteArray tools = nul("$T/Shared Tools");
    // With both scripts present, a wrong choice shows up as the wrong path in the marker, or as a
    // program started where a message was expected.
    const QStringList both{"tool:Shared Tools/tool", "tool:Shared Tools/MSINFO32.EXE"};
    const QStringList second{"tool:Shared Tools/MSINFO32.EXE"};

    QTest::newRow("neither") << noKey << QByteArray() << noKey << QByteArray() << both << false
                             << QString() << true;
    QTest::newRow("keys without values")
        << noValue << QByteArray() << noValue << QByteArray() << both << false << QString() << true;
    QTest::newRow("tool path") << sz << nul("$T/Shared Tools/tool") << sz << tools << both << false
                               << "Shared Tools/tool" << false;
    QTest::newRow("tool path, names in lower case")
        << sz << nul("$T/Shared Tools/tool") << noKey << QByteArray() << both << true
        << "Shared Tools/tool" << false;
    QTest::newRow("tool path without NUL")
        << sz << QByteArray("$T/Shared Tools/tool") << noKey << QByteArray() << both << false
        << "Shared Tools/tool" << false;
    QTest::newRow("tool path written with backslashes")
        << sz << nul("$T\\Shared Tools\\tool") << noKey << QByteArray() << both << false
        << "Shared Tools/tool" << false;
    // The location value is valid here and its tool exists, so the expected message shows that a
    // path leading nowhere does not fall back to the folder.
    QTest::newRow("tool path to a missing file")
        << sz << nul("$T/Shared Tools/gone") << sz << tools << both << false << QString() << false;
    QTest::newRow("tool path to a folder")
        << sz << nul("$T/Shared Tools") << sz << tools << both << false << QString() << false;
    QTest::newRow("tool path empty")
        << sz << nul("") << sz << tools << both << false << QString() << false;
    // The read succeeds without setting the string, so there is no path to start, although the
    // stored text names a real script.
    QTest::newRow("tool path of another type")
        << int(REG_EXPAND_SZ) << nul("$T/Shared Tools/tool") << sz << tools << both << false
        << QString() << false;
    QTest::newRow("tool path a number") << int(REG_DWORD) << QByteArray("\x01\x02\x03\x04", 4) << sz
                                        << tools << both << false << QString() << false;
    // Reading this value throws KeyValueError. The launcher has to turn that into the message and
    // not let it reach its caller.
    QTest::newRow("tool path of no bytes")
        << sz << QByteArray() << sz << tools << both << false << QString() << false;
    QTest::newRow("tool path of 1023 bytes")
        << sz << nul("$LONG") << sz << tools << both << false << "$LONG" << false;
    // With the temporary folder's path in front and the NUL behind, the 1021 letters exceed 1024
    // bytes, so the read fails and the location is tried.
    QTest::newRow("tool path too long") << sz << nul("$T/" + QByteArray(1021, 'x')) << sz << tools
                                        << both << false << "Shared Tools/MSINFO32.EXE" << true;
    QTest::newRow("folder") << noKey << QByteArray() << sz << tools << second << false
                            << "Shared Tools/MSINFO32.EXE" << true;
    QTest::newRow("folder, names in lower case") << noKey << QByteArray() << sz << tools << second
                                                 << true << "Shared Tools/MSINFO32.EXE" << true;
    // The backslash becomes a slash and another one is added before the file name, so the expected
    // path has two.
    QTest::newRow("folder with a trailing backslash")
        << noKey << QByteArray() << sz << nul("$T/Shared Tools\\") << second << false
        << "Shared Tools//MSINFO32.EXE" << true;
    QTest::newRow("folder written with backslashes")
        << noKey << QByteArray() << sz << nul("$T\\Shared Tools") << second << false
        << "Shared Tools/MSINFO32.EXE" << true;
    // Key and value names match in any case, but the file name has to match exactly.
    QTest::newRow("folder without the tool")
        << noKey << QByteArray() << sz << tools << QStringList{"tool:Shared Tools/msinfo32.exe"}
        << false << QString() << true;
    QTest::newRow("folder with a folder of the tool's name")
        << noKey << QByteArray() << sz << tools << QStringList{"folder:Shared Tools/MSINFO32.EXE"}
        << false << QString() << true;
    // The file exists, so the search succeeds; it is the start that fails, and this must lead to
    // the same message.
    QTest::newRow("folder with a tool that cannot start")
        << noKey << QByteArray() << sz << tools << QStringList{"plain:Shared Tools/MSINFO32.EXE"}
        << false << QString() << true;
    // The length is 3 + 6 + 1 + 5 = 15 bytes, given explicitly to keep what follows the NUL.
    QTest::newRow("folder with a NUL inside")
        << noKey << QByteArray() << sz << nul(QByteArray("$T/Shared\0Tools", 15)) << second << false
        << QString() << true;
    QTest::newRow("folder name too long")
        << noKey << QByteArray() << sz << nul("$T/" + QByteArray(1000, 'x')) << second << false
        << QString() << true;
    QTest::newRow("folder of no bytes")
        << noKey << QByteArray() << sz << QByteArray() << second << false << QString() << true;
    QTest::newRow("folder of another type") << noKey << QByteArray() << int(REG_BINARY) << tools
                                            << second << false << QString() << true;
    QTest::newRow("folder a number")
        << noKey << QByteArray() << int(REG_DWORD) << QByteArray("\x01\x02\x03\x04", 4) << second
        << false << QString() << true;
}

void TestSysInfo::startSysInfo()
{
    QFETCH(int, toolType);
    QFETCH(QByteArray, toolPath);
    QFETCH(int, locationType);
    QFETCH(QByteArray, location);
    QFETCH(QStringList, files);
    QFETCH(bool, lowerCaseNames);
    QFETCH(QString, started);
    QFETCH(bool, locationAsked);

    const QByteArray here = QFile::encodeName(m_temp->path());
    // Handled here and not in the data slot, because the path depends on the folder that init()
    // made for this row. The expected path is cut to the part below that folder, since path() puts
    // the folder back in front.
    if (toolPath.contains("$LONG")) {
        const QString tool = longToolPath(1023);
        QVERIFY(!tool.isEmpty());
        toolPath.replace("$LONG", QFile::encodeName(tool));
        started = tool.mid(m_temp->path().size() + 1);
    }
    for (const QString &file : files) {
        const QString kind = file.section(':', 0, 0);
        const QString name = path(file.section(':', 1));
        if (kind == "tool") {
            QVERIFY(toolscript::write(name, path("marker"), path("go")));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(name));
        } else {
            // Qt creates files without execute permission, so this one can't be started despite
            // its script line.
            QFile plain(name);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("#!/bin/sh\n");
        }
    }

    RecordingRegistry registry;
    const auto name = [&](const char *text) {
        return lowerCaseNames ? QByteArray(text).toLower().toStdString() : std::string(text);
    };
    // Takes the data by value, since the placeholder is replaced in the copy. The replacement
    // works on bytes and keeps NULs inside the text.
    const auto place = [&](const char *key, const char *value, int type, QByteArray data) {
        if (type == noKey)
            return;
        if (type == noValue) {
            registry.hive.addKey(HKEY_LOCAL_MACHINE, name(key));
            return;
        }
        data.replace("$T", here);
        registry.hive.setValue(HKEY_LOCAL_MACHINE, name(key), name(value), std::uint32_t(type),
                               toBytes(data));
    };
    place(toolKey, "PATH", toolType, toolPath);
    place(locationKey, "MSINFO", locationType, location);

    // Must exist before the launcher runs, because a modal message box would otherwise wait for an
    // answer that nobody gives.
    ModalAnswerer answerer;
    StartSysInfo(registry);
    letToolsGo();

    QCOMPARE(registry.openKeys, 0);
    QCOMPARE(registry.asked.contains(locationKey), locationAsked);
    // The tool's own key comes first in every row, whatever the outcome.
    QCOMPARE(registry.asked.first(), QString(toolKey));
    for (const std::uint32_t access : registry.access)
        QCOMPARE(access, KEY_READ);
    if (started.isEmpty()) {
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().title, QString("Scribalon"));
        QCOMPARE(answerer.seen().first().text, unavailable);
        QCOMPARE(answerer.seen().first().icon, int(QMessageBox::NoIcon));
        QVERIFY(!QFile::exists(path("marker")));
    } else {
        // The marker holds the path under which the script was started, so this checks which
        // program ran and also how its path was spelled.
        QCOMPARE(toolscript::waitForMarker(path("marker")), path(started));
        QCOMPARE(answerer.seen().size(), 0);
    }
}

void TestSysInfo::hostStartsTool_data()
{
    // The folder on PATH that holds the tool. The host finds the tool there
    // in this system's own form: nothing in its name is changed or read by
    // a shell.
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "bin";
    QTest::newRow("backslash") << "back\\slash";
    // The name avoids a slash, which would make nested folders, and a colon, which would split
    // PATH into two entries.
    QTest::newRow("backslashes, spaces and shell characters")
        << "Program Files\\it's \"$(echo x)\" & `id`; *?|<>(1)";
}

void TestSysInfo::hostStartsTool()
{
    QFETCH(QString, folder);
    QVERIFY(QDir(m_temp->path()).mkpath(folder));
    const QString tool = path(folder + "/hardinfo");
    QVERIFY(toolscript::write(tool, path("marker"), path("go")));
    // Stays in scope to the end of the test, because both the direct read and the launcher look
    // the tool up on PATH.
    const ScopedPath onlyOurs(path(folder));

    QString KeyVal;
    // The host's registry answers this key with the full path of the program found on PATH, so
    // backslashes in the folder's name must survive unchanged.
    QVERIFY(GetKeyValue(HKEY_LOCAL_MACHINE, toolKey, "PATH", KeyVal));
    QCOMPARE(KeyVal, tool);

    ModalAnswerer answerer;
    StartSysInfo();
    letToolsGo();
    QCOMPARE(toolscript::waitForMarker(path("marker")), tool);
    QCOMPARE(answerer.seen().size(), 0);
}

void TestSysInfo::hostWithoutTool()
{
    QVERIFY(QDir(m_temp->path()).mkpath("bin"));
    // Present but not executable: not a program that PATH offers.
    QFile plain(path("bin/hardinfo"));
    // Opening and closing is enough to create the empty file, without execute permission.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const ScopedPath onlyOurs(path("bin"));

    ModalAnswerer answerer;
    StartSysInfo();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QString("Scribalon"));
    QCOMPARE(answerer.seen().first().text, unavailable);
    QCOMPARE(answerer.seen().first().icon, int(QMessageBox::NoIcon));
}

// The message boxes are widgets and need the QApplication that this macro creates.
QTEST_MAIN(TestSysInfo)
#include "test_sysinfo.moc"
