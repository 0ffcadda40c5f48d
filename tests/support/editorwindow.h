// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "editor/frmNote.h"
#include "platform/forms/forms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

// The editor as a test meets it: loaded, shown and active, and afterwards
// unloaded (gone for good) with the clipboard emptied.
inline bool showEditor(frmNote *&w)
{
    w = &platform::Forms::Get<frmNote>();
    w->Show();
    return QTest::qWaitForWindowActive(w);
}

inline bool unloadEditor(frmNote *w)
{
    QPointer<frmNote> old(w);
    w->Unload();
    const bool gone = QTest::qWaitFor([&old] { return old.isNull(); });
    QGuiApplication::clipboard()->clear();
    return gone;
}
