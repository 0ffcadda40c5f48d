// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowlist.h"

#include "about/frmAbout.h"
#include "about/frmMarquee.h"
#include "app/frmSplash.h"
#include "editor/frmNote.h"
#include "platform/forms/forms.h"
#include "platform/pictures/iconpixels.h"
#include "platform/system/application.h"

namespace app
{

void registerWindows()
{
    platform::Forms::Register<frmSplash>();
    platform::Forms::Register<frmNote>();
    platform::Forms::Register<frmAbout>();
    platform::Forms::Register<frmMarquee>();
}

QStringList windowResourceFiles()
{
    // The program's icon, which every window shows in its title bar, and
    // the pixels of every size of it that the window system is given.
    return QStringList{QString::fromLatin1(platform::ProgramIconResource),
                       QString::fromLatin1(platform::ProgramIconPixelsResource)} +
           frmSplash::resourceFiles() + frmNote::resourceFiles() + frmAbout::resourceFiles() +
           frmMarquee::resourceFiles();
}

} // namespace app
