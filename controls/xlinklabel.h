// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "controls/olecolor.h"

#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <optional>

namespace controls
{

class ControlSite;
class PropertyStore;

// A hyperlink label: one line of caption drawn on its own surface under a
// pointing-hand pointer, a second text colour and underline while the
// pointer is over it, and its address opened on a click. The window that
// holds it stores its nine properties and hears of every change.
//
// The properties are read through their getters (Font(), Enabled()) and
// changed through their setters (setFont(), setEnabled()), which take the
// place of QWidget's own; QWidget's readers font() and isEnabled(), which
// say what the surface has, are private here, so that each property has one
// spelling. The host calls InitProperties() for a
// new instance or ReadProperties() for a restored one, once, before showing
// it.
class XLinkLabel : public QWidget
{
    Q_OBJECT
public:
    // The address of a new instance, and the default of the stored "URL".
    static constexpr char DefaultURL[] = "https://www.example.com/";

    // site must outlive the control.
    explicit XLinkLabel(ControlSite &site, QWidget *parent = nullptr);
    ~XLinkLabel() override;

    OleColor BackColor() const { return m_BackColor; }
    void setBackColor(OleColor value);
    OleColor NormTextColor() const { return m_NormTextColor; }
    void setNormTextColor(OleColor value);
    OleColor HoverTextColor() const { return m_HoverTextColor; }
    void setHoverTextColor(OleColor value);
    bool NormUnderline() const { return m_NormUnderline; }
    void setNormUnderline(bool value);
    bool HoverUnderline() const { return m_HoverUnderline; }
    void setHoverUnderline(bool value);
    const QFont &Font() const { return m_Font; }
    void setFont(const QFont &value);
    QString Caption() const { return m_Caption; }
    void setCaption(const QString &value);
    QString URL() const { return m_URL; }
    void setURL(const QString &value);
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool value);

    // The nine properties, in the order the stored form keeps them: one
    // table that InitProperties, ReadProperties, WriteProperties and
    // storedValueProblem walk, and that a host or a test can use to reach a
    // property by its name.
    struct Property {
        const char *name; // also its key in the stored form
        QVariant (*read)(const XLinkLabel &label);
        // Through the property's setter: repaints and announces.
        void (*write)(XLinkLabel &label, const QVariant &value);
        // The value of a new instance, and the stored form's default.
        QVariant (*initial)(const ControlSite &site);
        QVariant (*storedDefault)(const ControlSite &site);
        // Written even when it equals its default.
        bool alwaysWritten;
        // A stored value taken as the property's type; std::nullopt when it
        // cannot be.
        std::optional<QVariant> (*fromStored)(const QVariant &stored);
        // What a stored value has to be, for a host's message.
        const char *storedForm;
    };
    static const std::array<Property, 9> &properties();
    // The property of that name, or nullptr.
    static const Property *property(const QString &name);

    // A new instance, placed for the first time: every property from the
    // host's ambient values and the control's defaults.
    void InitProperties();
    // A restored instance: every key of the stored form that can be read.
    void ReadProperties(const PropertyStore &store);
    // The host saves: every property that differs from its default.
    void WriteProperties(PropertyStore &store) const;
    // What a stored value of key would have to be, when ReadProperties
    // cannot take it (stored is std::nullopt for a value the store could
    // not read); std::nullopt when it can, or when key is not a stored
    // property. ReadProperties itself skips such a value without a word;
    // this lets a host tell its user.
    static std::optional<QString> storedValueProblem(const QString &key,
                                                     const std::optional<QVariant> &stored);
    // The size has changed: cache it in twips.
    void Resize();
    // The pointer moved, to (x, y) in twips from the top-left corner;
    // button and shift are not used.
    void MouseMove(qint16 button, qint16 shift, float x, float y);
    // Draws the surface now.
    void Paint();
    // Opens URL.
    void Click();

    bool Hovering() const { return m_Hovering; }
    qint32 CachedHeight() const { return m_CachedHeight; }
    qint32 CachedWidth() const { return m_CachedWidth; }

    // What the surface draws with, which may differ from the properties for
    // a while (a NormTextColor set while hovering shows at once).
    OleColor surfaceBackColor() const { return m_surface.backColor; }
    OleColor surfaceTextColor() const { return m_surface.textColor; }
    const QFont &surfaceFont() const { return m_surface.font; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    using QWidget::font;
    using QWidget::isEnabled;

    void announce(const char *propertyName);
    void releaseCapture();
    void setCapture();

    ControlSite &m_site;

    qint32 m_CachedHeight = 0;
    qint32 m_CachedWidth = 0;
    bool m_Hovering = false;
    OleColor m_BackColor = 0;
    OleColor m_NormTextColor = 0;
    OleColor m_HoverTextColor = 0;
    bool m_NormUnderline = false;
    bool m_HoverUnderline = false;
    QFont m_Font;
    QString m_Caption;
    QString m_URL;
    bool m_Enabled = false;

    // The surface's own drawing state: a copy of Font whose underline the
    // hover logic switches, so Font itself keeps the underline it was given.
    struct Surface {
        OleColor backColor = 0;
        OleColor textColor = 0;
        QFont font;
    } m_surface;

    bool m_pressed = false;
};

} // namespace controls
