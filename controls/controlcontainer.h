// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/formdescription.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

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

    // Places a new instance with its top-left corner at topLeftTwips; it
    // takes its first values from InitProperties and keeps the new-instance
    // size. The name must be valid (FormDescription::isValidName) and not yet
    // taken.
    XLinkLabel *addLinkLabel(const QString &name, QPoint topLeftTwips = QPoint());
    XLinkLabel *linkLabel(const QString &name) const;
    QStringList instanceNames() const;

    // The stored description of every instance: its own properties, written
    // by WriteProperties, then its placement "Left", "Top", "Width" and
    // "Height" in twips.
    FormDescription description() const;
    // Places one instance for each block of description, restored by
    // ReadProperties and placed as stored. Fails, placing nothing, when a
    // name is already taken or a placement is not a whole number.
    bool restore(const FormDescription &description, QString *errorMessage);

    bool saveDescription(const QString &path, QString *errorMessage) const;
    bool loadDescription(const QString &path, QString *errorMessage);

signals:
    // An instance announced a change of one of its properties.
    void propertyChanged(const QString &instanceName, const QString &propertyName);

private:
    class Site;
    struct Instance {
        std::unique_ptr<Site> site;
        XLinkLabel *label = nullptr;
    };
    XLinkLabel *place(const QString &name);

    std::vector<Instance> m_instances;
};

} // namespace controls
