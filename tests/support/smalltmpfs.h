// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small file system of its own for one test program: a tmpfs mounted in
// the program's own mount namespace, so that nobody else sees it and it goes
// away with the program. Needs the right to mount (root, or CAP_SYS_ADMIN),
// and must be made before the program starts any thread: call prepare() from
// the test class's initMain().

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace smalltmpfs
{

struct State {
    QByteArray folder;
    QString whyNot;
};

inline State &state()
{
    static State s;
    return s;
}

// Mounts a tmpfs of the given size; afterwards folder() is its mount point,
// or empty with whyNot() telling why it could not be made.
inline void prepare(qint64 bytes)
{
    State &s = state();
    const QByteArray base =
        qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray folder = base + "/scribalon-small-XXXXXX";
    if (!mkdtemp(folder.data())) {
        s.whyNot = QStringLiteral("mkdtemp: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.constData(), "tmpfs", 0, options.constData()) != 0) {
        s.whyNot = QStringLiteral("cannot mount a tmpfs here: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
        rmdir(folder.constData());
        return;
    }
    s.folder = folder;
}

inline QString folder()
{
    return QString::fromLocal8Bit(state().folder);
}

inline QString whyNot()
{
    return state().whyNot;
}

// Unmounts it and removes the mount point.
inline void release()
{
    State &s = state();
    if (s.folder.isEmpty())
        return;
    umount2(s.folder.constData(), MNT_DETACH);
    rmdir(s.folder.constData());
    s.folder.clear();
}

} // namespace smalltmpfs
