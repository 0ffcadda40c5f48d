// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/formdescription.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace controls
{

class XLinkLabel;

// A plain window area that holds link labels by name and keeps their stored
// description. Its ambient values are its own font and its palette's window
// and window-text colours.
class ControlContainer : public QWidget
{
    Q_OBJECT
public:
    explicit ControlContainer(QWidget *parent = nullptr);
    ~ControlContainer() override;

    // How the program that holds the container opens an address that a
    // label's click hands on (the program's own rule of which addresses it
    // opens goes with it). Without one, a click opens nothing.
    using AddressOpener = std::function<void(const QString &address)>;
    void setAddressOpener(AddressOpener openAddress) { m_openAddress = std::move(openAddress); }

    // Places a new instance with its top-left corner at topLeftTwips; it
    // takes its first values from InitProperties and keeps the new-instance
    // size. The name must be valid (FormDescription::isValidName) and not yet
    // taken.
    XLinkLabel *addLinkLabel(const QString &name, QPoint topLeftTwips = QPoint());
    XLinkLabel *linkLabel(const QString &name) const;
    QStringList instanceNames() const;

    // The stored description of every instance: its own properties, written
    // by WriteProperties, then its placement "Left", "Top", "Width" and
    // "Height" in twips. It starts from the description the instances were
    // restored from: what has not changed since stays exactly as it was
    // read, and what the container does not know (comments, other keys) is
    // kept in its place.
    FormDescription description() const;
    // Places one instance for each block of description, restored by
    // ReadProperties and placed as stored. Fails, placing nothing, when a
    // name is already taken. A stored value that cannot be what its key
    // stands for (a placement that is not a whole number of twips that a
    // window can hold, a property the control cannot take) is left out and
    // named, with its line, in warnings; everything else is restored.
    bool restore(const FormDescription &description, QString *errorMessage,
                 QStringList *warnings = nullptr);

    bool saveDescription(const QString &path, QString *errorMessage) const;
    bool loadDescription(const QString &path, QString *errorMessage,
                         QStringList *warnings = nullptr);

signals:
    // An instance announced a change of one of its properties.
    void propertyChanged(const QString &instanceName, const QString &propertyName);

private:
    class Site;
    struct Instance {
        std::unique_ptr<Site> site;
        XLinkLabel *label = nullptr;
        // What it wrote right after it was restored; absent for a new one.
        std::optional<PropertyBag> restoredAs;
    };
    XLinkLabel *place(const QString &name);
    // The properties and the placement of one instance as it is now.
    PropertyBag written(const Instance &instance) const;

    std::vector<Instance> m_instances;
    FormDescription m_restoredFrom;
    AddressOpener m_openAddress;
};

} // namespace controls
