// SPDX-License-Identifier: GPL-3.0-or-later
#include "controlcontainer.h"

#include "controls/controlsite.h"
#include "controls/twips.h"
#include "controls/xlinklabel.h"

#include <algorithm>
#include <cmath>

namespace controls
{

// Holds link labels by name on a widget and carries their state to and from a FormDescription.
// Each instance pairs a label with a site, through which the label gets the container's font and
// colours and hands on its changes and clicks. restore checks a description, places its labels,
// lets them read their properties and then notes in restoredAs what each one writes. description
// compares that note with what the label writes now, and alters its copy of m_restoredFrom just
// where the two differ.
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
    void openAddress(const QString &address) override
    {
        if (m_container.m_openAddress)
            m_container.m_openAddress(address);
    }

private:
    ControlContainer &m_container;
    QString m_name;
};

namespace
{

// The order counts: restore takes index 2 and up as sizes and odd indexes as vertical, and written
// lists its values in the same order.
const QString placementKeys[] = {QStringLiteral("Left"), QStringLiteral("Top"),
                                 QStringLiteral("Width"), QStringLiteral("Height")};

} // namespace

ControlContainer::ControlContainer(QWidget *parent) : QWidget(parent)
{
    // The area is painted in the palette's window colour, the same one the site offers the labels
    // as ambientBackColor.
    setAutoFillBackground(true);
}

// Left to the QWidget base, child labels would be deleted only after m_instances and its sites are
// gone. Deleting a label here also takes it off its parent's list of children, so it is not
// deleted a second time.
ControlContainer::~ControlContainer()
{
    // The labels go before the sites they use.
    for (Instance &instance : m_instances)
        delete instance.label;
}

// Makes the site and its label but neither positions, fills nor shows the label; addLinkLabel and
// restore do that. A bad or taken name ends the program, so restore looks for taken names before
// it calls this.
XLinkLabel *ControlContainer::place(const QString &name)
{
    if (!FormDescription::isValidName(name))
        qFatal("ControlContainer: \"%s\" cannot be an instance name", qPrintable(name));
    if (linkLabel(name))
        qFatal("ControlContainer: the name \"%s\" is taken", qPrintable(name));
    Instance &instance = m_instances.emplace_back();
    // The site lives on the heap because the label is given a reference to it: its address stays
    // the same when m_instances grows and moves its elements.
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

// Labels sit on whole pixels, so the twips are worked out from the geometry and rounded: at 96 dpi
// a width of 100 pixels becomes 1500. The result therefore need not equal the number that was
// restored.
PropertyBag ControlContainer::written(const Instance &instance) const
{
    PropertyBag bag;
    instance.label->WriteProperties(bag);
    const QRect g = instance.label->geometry();
    const double values[] = {
        pixelsToTwips(g.x(), logicalDpiX()), pixelsToTwips(g.y(), logicalDpiY()),
        pixelsToTwips(g.width(), logicalDpiX()), pixelsToTwips(g.height(), logicalDpiY())};
    for (int i = 0; i < 4; ++i)
        bag.writeProperty(placementKeys[i], roundHalfEven(values[i]));
    return bag;
}

FormDescription ControlContainer::description() const
{
    FormDescription description = m_restoredFrom;
    for (const Instance &instance : m_instances) {
        // For a label added since the restore this makes a new, empty block, which then receives
        // everything the label writes.
        PropertyBag &stored = description.instance(instance.site->name());
        const PropertyBag now = written(instance);
        QStringList keys = now.keys();
        // A key written right after the restore may be missing now. It has to be visited too, or
        // its old value would stay in the description.
        if (instance.restoredAs) {
            for (const QString &key : instance.restoredAs->keys()) {
                if (!keys.contains(key))
                    keys << key;
            }
        }
        // Comparing with restoredAs and not with the stored text keeps rounding from counting as a
        // change. A stored "Left" of 1503 at 96 dpi lands on pixel 100 and is written as 1500 both
        // times, so the text keeps 1503 until the label moves.
        for (const QString &key : keys) {
            // Unchanged since it was restored: as it was read.
            if (instance.restoredAs && now.contains(key) == instance.restoredAs->contains(key) &&
                now.value(key) == instance.restoredAs->value(key))
                continue;
            if (now.contains(key))
                stored.writeProperty(key, now.value(key));
            else
                stored.remove(key);
        }
    }
    return description;
}

namespace
{

// A placement a window can hold: a whole number of twips that is a place
// or size in pixels that the window system keeps as it is. lowest and
// highest receive the bounds.
std::optional<int> placementFrom(const std::optional<QVariant> &stored, bool isSize, int dpi,
                                 qint64 *lowest, qint64 *highest)
{
    *highest = qint64(std::floor(pixelsToTwips(QWIDGETSIZE_MAX + 0.5, dpi) - 1e-6));
    *lowest = isSize ? 0 : -*highest;
    // The upper bound is the last twip that still rounds to QWIDGETSIZE_MAX pixels. At 96 dpi,
    // with 15 twips to a pixel, 16777215.5 pixels are 251658232.5 twips, and the bound is
    // 251658232. The small amount taken off excludes a product that falls exactly on the half
    // pixel.
    std::optional<qint64> value;
    if (stored) {
        bool ok = false;
        switch (stored->typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            value = stored->toLongLong();
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Compared while still unsigned: a huge number cast first could turn negative and pass
            // as a position.
            if (stored->toULongLong() <= quint64(*highest))
                value = qint64(stored->toULongLong());
            break;
        case QMetaType::QString:
            // Values read from a text arrive as strings, quoted or bare. The whole string must be
            // a decimal integer, so "1500.5" is refused.
            value = stored->toString().trimmed().toLongLong(&ok, 10);
            if (!ok)
                value.reset();
            break;
        default:
            break;
        }
    }
    if (!value || *value < *lowest || *value > *highest)
        return std::nullopt;
    return int(*value);
}

} // namespace

bool ControlContainer::restore(const FormDescription &description, QString *errorMessage,
                               QStringList *warnings)
{
    // Everything is checked before anything is placed.
    struct Placement {
        QString name;
        std::optional<int> twips[4]; // Left, Top, Width, Height; absent ones stay as placed
    };
    std::vector<Placement> placements;
    QStringList problems;
    for (const QString &name : description.instanceNames()) {
        if (linkLabel(name)) {
            if (errorMessage)
                *errorMessage = QStringLiteral("the name \"%1\" is taken").arg(name);
            return false;
        }
        const PropertyBag &bag = *description.find(name);
        Placement &placement = placements.emplace_back(Placement{name, {}});
        for (const QString &key : bag.keys()) {
            // The key is known to exist, so std::nullopt here means that its text could not be
            // read, not that it is absent.
            const std::optional<QVariant> stored = bag.readProperty(key, QVariant());
            const auto at = std::find(std::begin(placementKeys), std::end(placementKeys), key);
            if (at == std::end(placementKeys)) {
                if (const std::optional<QString> what = XLinkLabel::storedValueProblem(key, stored))
                    problems << QStringLiteral(
                                    "line %1: \"%2\" of %3 is not %4; it is not restored")
                                    .arg(bag.lineOf(key))
                                    .arg(key, name, *what);
                continue;
            }
            const int i = int(at - std::begin(placementKeys));
            qint64 lowest = 0, highest = 0;
            // For "Height", i is 3: a size, so the lower bound is 0, measured with the vertical
            // resolution.
            placement.twips[i] = placementFrom(
                stored, i >= 2, i % 2 ? logicalDpiY() : logicalDpiX(), &lowest, &highest);
            if (!placement.twips[i])
                problems << QStringLiteral("line %1: \"%2\" of %3 is not a whole number of twips "
                                           "from %4 to %5; it is not restored")
                                .arg(bag.lineOf(key))
                                .arg(key, name)
                                .arg(lowest)
                                .arg(highest);
        }
    }
    for (const Placement &placement : placements) {
        XLinkLabel *label = place(placement.name);
        // A placement that is absent or was refused falls back to 0 for the corner and to the
        // label's own size from place for width and height.
        const auto pixels = [&](int i, int placed, int dpi) {
            return placement.twips[i] ? twipsToPixels(*placement.twips[i], dpi) : placed;
        };
        label->setGeometry(pixels(0, 0, logicalDpiX()), pixels(1, 0, logicalDpiY()),
                           pixels(2, label->width(), logicalDpiX()),
                           pixels(3, label->height(), logicalDpiY()));
        label->ReadProperties(*description.find(placement.name));
        label->show();
    }
    // Noted after ReadProperties, so that rounding and whatever the label made of its values are
    // already in it. A name found here belongs to a label placed just now, as one taken earlier
    // would have failed above.
    for (Instance &instance : m_instances) {
        if (description.find(instance.site->name()))
            instance.restoredAs = written(instance);
    }
    // The first description is kept whole. From a later one the property blocks are copied in, and
    // its lead lines and the text of its headers are not.
    if (m_restoredFrom.isEmpty()) {
        m_restoredFrom = description;
    } else {
        for (const QString &name : description.instanceNames())
            m_restoredFrom.instance(name) = *description.find(name);
    }
    if (warnings)
        *warnings << problems;
    return true;
}

// Saving leaves m_restoredFrom and restoredAs alone, so a value changed, saved and then changed
// back is again written as it was first read.
bool ControlContainer::saveDescription(const QString &path, QString *errorMessage) const
{
    return description().save(path, errorMessage);
}

bool ControlContainer::loadDescription(const QString &path, QString *errorMessage,
                                       QStringList *warnings)
{
    // Warnings are gathered apart and handed on with the path in front once the restore has
    // succeeded; after a failure the caller's list is untouched.
    const std::optional<FormDescription> description = FormDescription::load(path, errorMessage);
    QStringList problems;
    if (!description || !restore(*description, errorMessage, &problems))
        return false;
    if (warnings) {
        for (const QString &problem : problems)
            *warnings << path + QStringLiteral(": ") + problem;
    }
    return true;
}

} // namespace controls
