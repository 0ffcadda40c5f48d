// SPDX-License-Identifier: GPL-3.0-or-later
// The host's registry where there is no Windows registry: a read-only hive
// that holds only what the program looks for in it, the place of a
// system-information tool.

#include "memoryhive.h"
#include "registry.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace platform
{

namespace
{

// Desktop system-information viewers, in the order they are preferred: the
// ones that, like the Windows tool, open a window describing the machine when
// started without arguments.
const QStringList &systemInformationTools()
{
    static const QStringList tools{
        QStringLiteral("hardinfo"),    // System Profiler and Benchmark (GTK)
        QStringLiteral("kinfocenter"), // KDE Info Center
        QStringLiteral("cpu-x"),       // CPU-X (GTK)
        QStringLiteral("lshw-gtk"),    // the hardware lister's window
    };
    return tools;
}

QString findSystemInformationTool()
{
    for (const QString &tool : systemInformationTools()) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

} // namespace

std::unique_ptr<Registry> hostRegistry()
{
    // The tool's path is found here, in this system's own form.
    auto hive = std::make_unique<MemoryHive>(Registry::PathForm::Native);
    const QString tool = findSystemInformationTool();
    if (!tool.isEmpty()) {
        const QByteArray path = QFile::encodeName(tool);
        hive->setValue(HKEY_LOCAL_MACHINE, SystemInformationKey, SystemInformationValue, REG_SZ,
                       MemoryHive::textData({path.constData(), std::size_t(path.size())}));
    }
    return hive;
}

} // namespace platform
