// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/olecolor.h"

#include <QFont>
#include <QString>

namespace controls
{

// What a control needs of the window that holds it, one site per instance.
class ControlSite
{
public:
    virtual ~ControlSite() = default;

    // The values the host offers to the controls it holds.
    virtual QFont ambientFont() const = 0;
    virtual OleColor ambientBackColor() const = 0;
    virtual OleColor ambientForeColor() const = 0;

    // The host's property "Name": the name under which it holds this instance.
    virtual QString name() const = 0;

    // Tells the host that the property with this name (also its stored key)
    // has changed, so that its stored description is out of date.
    virtual void propertyChanged(const QString &propertyName) = 0;

    // Opens an address that the user clicked, as the host's platform opens
    // addresses; the host decides which it hands on.
    virtual void openAddress(const QString &address) = 0;
};

} // namespace controls
