// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a program by path and looking a file up, on real files and
// processes.

#include "platform/system/process.h"
#include "support/toolscript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

class TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsWithoutWaiting_data();
    void startsWithoutWaiting();
    void startFails_data();
    void startFails();
    void lookUp_data();
    void lookUp();
    void lookUpFails_data();
    void lookUpFails();

private:
    QScopedPointer<QTemporaryDir> m_temp;
    QString path(const QString &name) const { return m_temp->filePath(name); }
};

void TestProcess::init()
{
    m_temp.reset(new QTemporaryDir);
    QVERIFY(m_temp->isValid());
    QVERIFY(QDir(m_temp->path()).mkpath("Shared Tools/folder"));
    QFile plain(path("Shared Tools/plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("text\n");
    plain.close();
    QFile hidden(path("Shared Tools/.hidden"));
    QVERIFY(hidden.open(QIODevice::WriteOnly));
    hidden.close();
}

void TestProcess::startsWithoutWaiting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");
    QTest::newRow("plain") << "tool" << int(vbNormalFocus);
    QTest::newRow("space in folder") << "Shared Tools/MSINFO32.EXE" << int(vbNormalFocus);
    QTest::newRow("shell characters") << "it's $HOME; `x`" << int(vbNormalFocus);
    QTest::newRow("hidden") << "tool" << int(vbHide);
    QTest::newRow("maximised") << "tool" << int(vbMaximizedFocus);
}

void TestProcess::startsWithoutWaiting()
{
    QFETCH(QString, name);
    QFETCH(int, style);
    const QString program = path(name);
    QVERIFY(toolscript::write(program, path("marker"), path("go")));

    QVERIFY(startProgram(program, style) > 0);
    // Only now may the program go on: had the start waited for it, it would
    // have given up without a marker.
    QFile go(path("go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QCOMPARE(toolscript::waitForMarker(path("marker")), program);
}

void TestProcess::startFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");
    QTest::newRow("empty") << QString() << int(vbNormalFocus);
    QTest::newRow("missing file") << "Shared Tools/missing.exe" << int(vbNormalFocus);
    QTest::newRow("folder") << "Shared Tools/folder" << int(vbNormalFocus);
    QTest::newRow("not executable") << "Shared Tools/plain.txt" << int(vbNormalFocus);
    QTest::newRow("bad style") << "tool" << 5;
    QTest::newRow("negative style") << "tool" << -1;
}

void TestProcess::startFails()
{
    QFETCH(QString, name);
    QFETCH(int, style);
    QVERIFY(toolscript::write(path("tool"), path("marker"), path("go")));
    const QString program = name.isEmpty() ? QString() : path(name);
    QVERIFY_THROWS_EXCEPTION(ProcessError, startProgram(program, style));
}

void TestProcess::lookUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("file") << "Shared Tools/plain.txt"
                          << "plain.txt";
    QTest::newRow("doubled separator") << "Shared Tools//plain.txt"
                                       << "plain.txt";
    QTest::newRow("missing file") << "Shared Tools/MSINFO32.EXE" << QString();
    QTest::newRow("missing folder") << "Other Tools/MSINFO32.EXE" << QString();
    QTest::newRow("below a file") << "Shared Tools/plain.txt/MSINFO32.EXE" << QString();
    QTest::newRow("folder") << "Shared Tools/folder" << QString();
    QTest::newRow("hidden file") << "Shared Tools/.hidden" << QString();
    QTest::newRow("other case") << "Shared Tools/PLAIN.TXT" << QString();
}

void TestProcess::lookUp()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QCOMPARE(lookUpFile(path(name)), found);
}

void TestProcess::lookUpFails_data()
{
    QTest::addColumn<QString>("fullPath");
    QTest::newRow("empty") << QString();
    QTest::newRow("NUL inside") << QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("name too long") << QStringLiteral("/tmp/") + QString(300, 'a');
    QTest::newRow("path too long")
        << QStringLiteral("/tmp") + QStringLiteral("/aaaa").repeated(1000);
}

void TestProcess::lookUpFails()
{
    QFETCH(QString, fullPath);
    QVERIFY_THROWS_EXCEPTION(ProcessError, lookUpFile(fullPath));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "test_process.moc"
