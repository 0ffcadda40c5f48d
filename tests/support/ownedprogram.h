// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QProcess>

// A program a test starts as a second process (the real Scribalon, most
// often): killed and reaped when the test's scope ends, however the test
// leaves it (a failed QVERIFY returns at once).
class OwnedProgram : public QProcess
{
public:
    using QProcess::QProcess;
    ~OwnedProgram() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished();
        }
    }
};
