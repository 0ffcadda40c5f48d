// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small file system of its own for one test program: a tmpfs that nobody
// else sees and that goes away with the program. The test process itself
// never changes its namespaces (inside a chroot, a process in a mount
// namespace of its own no longer finds its own executable): a child process
// makes a mount namespace, mounts the tmpfs there and waits; the test reaches
// the tmpfs through the child's root, /proc/<child>/root/<mount point>. The
// child ends with the test program however that ends (it is killed when its
// parent dies), and the tmpfs with it.
//
// Needs the right to mount (root, or CAP_SYS_ADMIN), and must be made before
// the program starts any thread: call prepare() from the test class's
// initMain().

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace smalltmpfs
{

struct State {
    QByteArray mountPoint; // as the child sees it
    QByteArray folder;     // as this process reaches it
    pid_t holder = -1;     // the child that holds the mount namespace
    int release = -1;      // closing it lets the child end
    QString whyNot;
};

inline State &state()
{
    static State s;
    return s;
}

namespace detail
{

// In the child: a mount namespace of its own, private below the root, the
// tmpfs on mountPoint. Returns 0, or the errno of the step that failed with
// the step's number in the bits above it.
inline int mountInNewNamespace(const char *mountPoint, const char *options)
{
    if (unshare(CLONE_NEWNS) != 0)
        return errno;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return errno | 1 << 16;
    if (mount("tmpfs", mountPoint, "tmpfs", 0, options) != 0)
        return errno | 2 << 16;
    return 0;
}

inline QString stepName(int step)
{
    switch (step) {
    case 0:
        return QStringLiteral("no mount namespace of its own");
    case 1:
        return QStringLiteral("the root cannot be made private");
    default:
        return QStringLiteral("no tmpfs");
    }
}

} // namespace detail

// Mounts a tmpfs of the given size; afterwards folder() is the way to it,
// or empty with whyNot() telling why it could not be made.
inline void prepare(qint64 bytes)
{
    State &s = state();
    const QByteArray base =
        qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray mountPoint = base + "/scribalon-small-XXXXXX";
    if (!mkdtemp(mountPoint.data())) {
        s.whyNot = QStringLiteral("mkdtemp: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    int report[2], hold[2];
    if (pipe2(report, O_CLOEXEC) != 0 || pipe2(hold, O_CLOEXEC) != 0) {
        s.whyNot = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        rmdir(mountPoint.constData());
        return;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Ends when the test program ends, whichever way.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0);
        close(report[0]);
        close(hold[1]);
        const int result = detail::mountInNewNamespace(mountPoint.constData(), options.constData());
        (void)!write(report[1], &result, sizeof result);
        close(report[1]);
        char c;
        while (read(hold[0], &c, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
    close(report[1]);
    close(hold[0]);
    int result = -1;
    const bool heard = child > 0 && read(report[0], &result, sizeof result) == sizeof result;
    close(report[0]);
    if (!heard || result != 0) {
        if (child < 0)
            s.whyNot = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else if (!heard)
            s.whyNot = QStringLiteral("the process holding the tmpfs ended at once");
        else
            s.whyNot = QStringLiteral("cannot mount a tmpfs here (%1): %2")
                           .arg(detail::stepName(result >> 16),
                                QString::fromLocal8Bit(std::strerror(result & 0xffff)));
        close(hold[1]);
        if (child > 0)
            waitpid(child, nullptr, 0);
        rmdir(mountPoint.constData());
        return;
    }
    s.mountPoint = mountPoint;
    s.holder = child;
    s.release = hold[1];
    s.folder = "/proc/" + QByteArray::number(child) + "/root" + mountPoint;
}

inline QString folder()
{
    return QString::fromLocal8Bit(state().folder);
}

inline QString whyNot()
{
    return state().whyNot;
}

// The child that holds the tmpfs's namespace, or -1.
inline pid_t holder()
{
    return state().holder;
}

// Lets the child end (the tmpfs goes with its namespace) and removes the
// mount point.
inline void release()
{
    State &s = state();
    if (s.holder <= 0)
        return;
    close(s.release);
    waitpid(s.holder, nullptr, 0);
    rmdir(s.mountPoint.constData());
    s = State{};
}

} // namespace smalltmpfs
