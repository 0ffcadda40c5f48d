// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests start for themselves leaves nothing behind: the small tmpfs
// of a test program never moves the test process into another namespace,
// and the private daemons and the tmpfs end with the program that started
// them, however it ends (here: SIGKILL, as a test's timeout ends it).
//
// The program plays a second role for this: started with --hold WHAT, it
// makes WHAT, prints the pid of the process that holds it on its standard
// output and waits to be killed.
#include "support/owneddaemon.h"
#include "support/run.h"
#include "support/smalltmpfs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace
{

constexpr qint64 TmpfsBytes = 64 * 1024;

QString sourceDir()
{
    return qEnvironmentVariable("SCRIBALON_SOURCE_DIR");
}

QByteArray namespaceOf(const QByteArray &pid, const char *kind)
{
    const QByteArray path = "/proc/" + pid + "/ns/" + kind;
    char target[256];
    const ssize_t n = readlink(path.constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

// Whether a process runs: it is there and not a zombie waiting for its
// parent to reap it.
bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end > 0 && line.size() > end + 2 && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

bool isTmpfs(const QByteArray &path, qint64 *bytes = nullptr)
{
    struct statfs fs {
    };
    if (statfs(path.constData(), &fs) != 0 || fs.f_type != TMPFS_MAGIC)
        return false;
    if (bytes)
        *bytes = qint64(fs.f_blocks) * qint64(fs.f_bsize);
    return true;
}

// The second role: makes what is asked for, says which process holds it,
// and waits until it is killed.
int hold(const char *what, const char *folder)
{
    qint64 holder = -1;
    OwnedDaemon daemon;
    if (std::strcmp(what, "tmpfs") == 0) {
        smalltmpfs::prepare(TmpfsBytes);
        holder = smalltmpfs::holder();
    } else if (std::strcmp(what, "cups") == 0) {
        const QString script = sourceDir() + QStringLiteral("/scripts/private-cups.sh");
        int code = -1;
        if (daemon.start(script, {QStringLiteral("run"), QString::fromLocal8Bit(folder)}))
            run(script,
                {QStringLiteral("wait"), QString::fromLocal8Bit(folder),
                 QString::number(daemon.pid())},
                &code);
        if (code == 0)
            holder = daemon.pid();
    }
    std::printf("%lld\n", static_cast<long long>(holder));
    std::fflush(stdout);
    if (holder <= 0)
        return 1;
    for (;;)
        pause();
}

} // namespace

class TestSupportTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { smalltmpfs::prepare(TmpfsBytes); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!sourceDir().isEmpty(), "SCRIBALON_SOURCE_DIR is not set");
        if (smalltmpfs::folder().isEmpty())
            qWarning("no small tmpfs here: %s", qPrintable(smalltmpfs::whyNot()));
    }
    void cleanupTestCase() { smalltmpfs::release(); }

    // The test process stays in the namespaces it was started in, whether or
    // not the tmpfs could be made.
    void tmpfsLeavesNamespacesAlone_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("mount") << QByteArray("mnt");
        QTest::newRow("network") << QByteArray("net");
        QTest::newRow("process ids") << QByteArray("pid");
    }
    void tmpfsLeavesNamespacesAlone()
    {
        QFETCH(QByteArray, kind);
        const QByteArray mine = namespaceOf("self", kind.constData());
        QVERIFY(!mine.isEmpty());
        QCOMPARE(mine, namespaceOf(QByteArray::number(getppid()), kind.constData()));
        QVERIFY2(QFileInfo(QCoreApplication::applicationFilePath()).isExecutable(),
                 qPrintable(QCoreApplication::applicationFilePath()));
    }

    // The way to the tmpfs leads to a tmpfs of the size asked for, which
    // fills up at that size; its mount point seen from here, as every other
    // process sees it, is an empty folder of the file system below.
    void tmpfsIsSmallAndPrivate()
    {
        if (smalltmpfs::folder().isEmpty())
            QSKIP(qPrintable(smalltmpfs::whyNot()));
        const QByteArray folder = QFile::encodeName(smalltmpfs::folder());
        qint64 bytes = 0;
        QVERIFY2(isTmpfs(folder, &bytes), folder.constData());
        QCOMPARE(bytes, TmpfsBytes);
        const QByteArray mountPoint = folder.mid(folder.indexOf("/root/") + 5);
        QVERIFY(QFileInfo(QString::fromLocal8Bit(mountPoint)).isDir());
        QVERIFY2(!isTmpfs(mountPoint) || QDir(QString::fromLocal8Bit(mountPoint))
                                             .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                                             .isEmpty(),
                 mountPoint.constData());

        QFile big(smalltmpfs::folder() + QStringLiteral("/big"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        qint64 written = 0;
        while (written <= 2 * TmpfsBytes && big.write(block) == block.size() && big.flush())
            written += block.size();
        QVERIFY2(written < 2 * TmpfsBytes, "the tmpfs did not fill up");
        QVERIFY(written >= TmpfsBytes / 2);
        QCOMPARE(big.error(), QFileDevice::ResourceError);
        big.close();
        QVERIFY(QFile::remove(smalltmpfs::folder() + QStringLiteral("/big")));
        QVERIFY(QFileInfo(QString::fromLocal8Bit(mountPoint)).isDir());
        QVERIFY(QDir(QString::fromLocal8Bit(mountPoint))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
    }

    // A second test program makes the thing and is killed with SIGKILL: the
    // process that held it ends as well.
    void endsWithItsProgram_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("small tmpfs") << QStringLiteral("tmpfs");
        QTest::newRow("private print system") << QStringLiteral("cups");
    }
    void endsWithItsProgram()
    {
        QFETCH(QString, what);
        if (what == QLatin1String("tmpfs") && smalltmpfs::folder().isEmpty())
            QSKIP(qPrintable(smalltmpfs::whyNot()));
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/scribalon-hold-XXXXXX"));
        QVERIFY(dir.isValid());
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hold"), what, dir.filePath(QStringLiteral("cups"))});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() != QProcess::Running,
                                 30000);
        const qint64 holder = program.readLine().trimmed().toLongLong();
        QVERIFY2(holder > 0, "the second program could not make it");
        QVERIFY(alive(holder));
        QVERIFY(holder != program.processId());
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(!alive(holder), 10000);
    }

    // The test command's own X server and print system end with the shell
    // that started them, even one killed with SIGKILL.
    void servicesEndWithTheirShell()
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/scribalon-services-XXXXXX"));
        QVERIFY(dir.isValid());
        QProcess shell;
        shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("root=$1; . \"$root/scripts/services.sh\"; "
                                    "start_services \"$2\"; "
                                    "echo \"$services_xvfb_pid $(cat \"$2/cups/daemon.pid\")\"; "
                                    "exec 1>&-; while :; do sleep 1; done"),
                     QStringLiteral("bash"), sourceDir(), dir.filePath(QStringLiteral("s"))});
        QVERIFY(shell.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(shell.canReadLine() || shell.state() != QProcess::Running, 30000);
        const QList<QByteArray> pids = shell.readLine().trimmed().split(' ');
        QCOMPARE(pids.size(), 2);
        const qint64 xvfb = pids[0].toLongLong(), cupsd = pids[1].toLongLong();
        QVERIFY(alive(xvfb));
        QVERIFY(alive(cupsd));
        ::kill(pid_t(shell.processId()), SIGKILL);
        QVERIFY(shell.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(!alive(xvfb), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!alive(cupsd), 10000);
    }
};

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--hold") == 0)
        return hold(argv[2], argc >= 4 ? argv[3] : "");
    TestSupportTest::initMain();
    QCoreApplication app(argc, argv);
    TestSupportTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_testsupport.moc"
