// SPDX-License-Identifier: GPL-3.0-or-later
#include "sysinfo.h"

#include "keyvalue.h"
#include "platform/forms/msgbox.h"
#include "platform/system/application.h"
#include "platform/system/process.h"
#include "platform/system/registry.h"

#include <exception>

namespace
{

// Where Windows keeps the tool's place: its full path, or failing that the
// folder that holds it.
const QString gRegKeySysInfo = QString::fromLatin1(platform::SystemInformationKey);
const QString gRegValSysInfo = QString::fromLatin1(platform::SystemInformationValue);
const QString gRegKeySysInfoLoc = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString gRegValSysInfoLoc = QStringLiteral("MSINFO");
const QString toolFile = QStringLiteral("\\MSINFO32.EXE");

// A path read from the registry, as this system names the file: Windows
// paths are turned native; a path the host's own description found is
// already native and used as it is (a backslash is part of a name there).
QString systemPath(const platform::Registry &registry, const QString &path)
{
    return registry.pathForm() == platform::Registry::PathForm::Native ? path
                                                                       : platform::nativePath(path);
}

void startTool(const platform::Registry &registry, const QString &ToolPath)
{
    platform::startProgram(systemPath(registry, ToolPath), platform::vbNormalFocus);
}

} // namespace

bool GetKeyValue(platform::Registry &registry, quint32 KeyRoot, const QString &KeyName,
                 const QString &SubKeyRef, QString &KeyVal)
{
    const about::KeyValue value =
        about::readKeyValue(registry, KeyRoot, KeyName.toLocal8Bit().toStdString(),
                            SubKeyRef.toLocal8Bit().toStdString());
    if (!value.read) {
        KeyVal.clear();
        return false;
    }
    if (value.text)
        KeyVal = QString::fromLocal8Bit(value.text->data(), qsizetype(value.text->size()));
    return true;
}

bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    return GetKeyValue(*platform::hostRegistry(), KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void StartSysInfo(platform::Registry &registry)
{
    try {
        QString ToolPath;
        if (GetKeyValue(registry, platform::HKEY_LOCAL_MACHINE, gRegKeySysInfo, gRegValSysInfo,
                        ToolPath)) {
            startTool(registry, ToolPath);
            return;
        }
        // The folder is used as stored: one with a trailing backslash gives a
        // doubled one, which the system takes as a single one.
        if (GetKeyValue(registry, platform::HKEY_LOCAL_MACHINE, gRegKeySysInfoLoc,
                        gRegValSysInfoLoc, ToolPath) &&
            !platform::lookUpFile(systemPath(registry, ToolPath + toolFile)).isEmpty()) {
            ToolPath += toolFile;
            startTool(registry, ToolPath);
            return;
        }
    } catch (const std::exception &) {
        // Whatever went wrong, the user learns only that the tool is unavailable.
    }
    platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"),
                     platform::vbOKOnly, QString());
}

void StartSysInfo()
{
    StartSysInfo(*platform::hostRegistry());
}
