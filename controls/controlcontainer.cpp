// SPDX-License-Identifier: GPL-3.0-or-later
#include "controlcontainer.h"

#include "controls/controlsite.h"
#include "controls/twips.h"
#include "controls/xlinklabel.h"

namespace controls
{

class ControlContainer::Site final : public ControlSite
{
public:
    Site(ControlContainer &container, const QString &name) : m_container(container), m_name(name) {}

    QFont ambientFont() const override { return m_container.font(); }
    OleColor ambientBackColor() const override
    {
        return toOleColor(m_container.palette().color(QPalette::Window));
    }
    OleColor ambientForeColor() const override
    {
        return toOleColor(m_container.palette().color(QPalette::WindowText));
    }
    QString name() const override { return m_name; }
    void propertyChanged(const QString &propertyName) override
    {
        emit m_container.propertyChanged(m_name, propertyName);
    }

private:
    ControlContainer &m_container;
    QString m_name;
};

namespace
{

const QString placementKeys[] = {QStringLiteral("Left"), QStringLiteral("Top"),
                                 QStringLiteral("Width"), QStringLiteral("Height")};

} // namespace

ControlContainer::ControlContainer(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

ControlContainer::~ControlContainer()
{
    // The labels go before the sites they use.
    for (Instance &instance : m_instances)
        delete instance.label;
}

XLinkLabel *ControlContainer::place(const QString &name)
{
    if (!FormDescription::isValidName(name))
        qFatal("ControlContainer: \"%s\" cannot be an instance name", qPrintable(name));
    if (linkLabel(name))
        qFatal("ControlContainer: the name \"%s\" is taken", qPrintable(name));
    Instance &instance = m_instances.emplace_back();
    instance.site = std::make_unique<Site>(*this, name);
    instance.label = new XLinkLabel(*instance.site, this);
    instance.label->setObjectName(name);
    return instance.label;
}

XLinkLabel *ControlContainer::addLinkLabel(const QString &name, QPoint topLeftTwips)
{
    XLinkLabel *label = place(name);
    label->move(twipsToPixels(topLeftTwips.x(), logicalDpiX()),
                twipsToPixels(topLeftTwips.y(), logicalDpiY()));
    label->InitProperties();
    label->show();
    return label;
}

XLinkLabel *ControlContainer::linkLabel(const QString &name) const
{
    for (const Instance &instance : m_instances) {
        if (instance.site->name() == name)
            return instance.label;
    }
    return nullptr;
}

QStringList ControlContainer::instanceNames() const
{
    QStringList names;
    for (const Instance &instance : m_instances)
        names << instance.site->name();
    return names;
}

FormDescription ControlContainer::description() const
{
    FormDescription description;
    for (const Instance &instance : m_instances) {
        PropertyBag &bag = description.instance(instance.site->name());
        instance.label->WriteProperties(bag);
        const QRect g = instance.label->geometry();
        const double values[] = {
            pixelsToTwips(g.x(), logicalDpiX()), pixelsToTwips(g.y(), logicalDpiY()),
            pixelsToTwips(g.width(), logicalDpiX()), pixelsToTwips(g.height(), logicalDpiY())};
        for (int i = 0; i < 4; ++i)
            bag.writeProperty(placementKeys[i], roundHalfEven(values[i]));
    }
    return description;
}

bool ControlContainer::restore(const FormDescription &description, QString *errorMessage)
{
    // Everything is checked before anything is placed.
    struct Placement {
        QString name;
        std::optional<int> twips[4]; // Left, Top, Width, Height; absent ones stay as placed
    };
    std::vector<Placement> placements;
    for (const QString &name : description.instanceNames()) {
        if (linkLabel(name)) {
            if (errorMessage)
                *errorMessage = QStringLiteral("the name \"%1\" is taken").arg(name);
            return false;
        }
        const PropertyBag &bag = *description.find(name);
        Placement &placement = placements.emplace_back(Placement{name, {}});
        for (int i = 0; i < 4; ++i) {
            if (!bag.contains(placementKeys[i]))
                continue;
            const std::optional<QVariant> stored = bag.readProperty(placementKeys[i], QVariant());
            bool ok = false;
            const int value = stored ? stored->toInt(&ok) : 0;
            if (!ok) {
                if (errorMessage)
                    *errorMessage = QStringLiteral("%1: \"%2\" is not a whole number of twips")
                                        .arg(name, placementKeys[i]);
                return false;
            }
            placement.twips[i] = value;
        }
    }
    for (const Placement &placement : placements) {
        XLinkLabel *label = place(placement.name);
        const auto pixels = [&](int i, int placed, int dpi) {
            return placement.twips[i] ? twipsToPixels(*placement.twips[i], dpi) : placed;
        };
        label->setGeometry(pixels(0, 0, logicalDpiX()), pixels(1, 0, logicalDpiY()),
                           pixels(2, label->width(), logicalDpiX()),
                           pixels(3, label->height(), logicalDpiY()));
        label->ReadProperties(*description.find(placement.name));
        label->show();
    }
    return true;
}

bool ControlContainer::saveDescription(const QString &path, QString *errorMessage) const
{
    return description().save(path, errorMessage);
}

bool ControlContainer::loadDescription(const QString &path, QString *errorMessage)
{
    const std::optional<FormDescription> description = FormDescription::load(path, errorMessage);
    return description && restore(*description, errorMessage);
}

} // namespace controls
