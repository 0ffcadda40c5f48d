// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "windowframe.h"
#include "windowicon.h"

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

// Windows of the program: single instances referred to by name, loaded on
// first use (built from their design, then their Form_Load runs), shown
// modelessly or modally, hidden, and unloaded, which destroys them and all
// their controls hold.
namespace platform
{

enum class MousePointer { Default, Hourglass };

enum class BorderStyle {
    FixedSingle, // fixed, title bar with close box, no minimise or maximise
    FixedDialog, // a fixed dialog frame, kept out of the taskbar
};

class Form : public QWidget
{
    Q_OBJECT
public:
    Form(const char *name, float clientWidthTwips, float clientHeightTwips,
         BorderStyle border = BorderStyle::FixedSingle);
    ~Form() override;

    const char *formName() const { return m_name; }

    // The outer rectangle in twips (title bar and borders included). The
    // window manager's frame is asked for before the window is first shown,
    // so these hold while the window is placed in its Load handler.
    float Top() const;
    float Left() const;
    float Width() const;
    float Height() const;
    void setTop(float twips);
    void setLeft(float twips);

    // Show and Hide are the window's own: Show also raises and activates it,
    // and both are seen by a modal show waiting for the window. QWidget's
    // show(), hide(), width() and height() are private here (see below).
    void Show();
    // Shows the window modally, owned by owner (or by no window), and
    // returns once it has been hidden or unloaded. Events keep flowing for
    // every window meanwhile.
    void ShowModal(Form *owner = nullptr);
    void Hide();
    // Destroys the window; safe from inside one of its own handlers (the
    // object itself goes once that handler has returned to the event loop).
    void Unload();
    bool isShownModally() const { return m_modalLoops > 0; }

    // The title bar's text, which is also the window's accessible name.
    void setCaption(const QString &caption);
    // The window's background and text colours, &H00BBGGRR& or a system
    // colour.
    void setBackColor(std::uint32_t color);
    void setForeColor(std::uint32_t color);

    // Runs handler from the event loop, once the event being handled now
    // (and the handler it runs) has returned.
    void runAfterEvent(std::function<void()> handler);

    void setMousePointer(MousePointer pointer);
    MousePointer mousePointer() const { return m_pointer; }

    // With key preview on, Form_KeyDown sees every key pressed in the
    // window before its focused control does; the key still reaches the
    // control afterwards.
    void setKeyPreview(bool on);
    bool keyPreview() const { return m_keyPreview; }

    // Enter clicks the default button (or the focused button), Esc the
    // cancel button.
    void setDefaultButton(QPushButton *button) { m_defaultButton = button; }
    void setCancelButton(QPushButton *button) { m_cancelButton = button; }

    // Runs the window's Load handler; the registry calls it once the
    // window is built.
    void load() { Form_Load(); }

signals:
    void hiddenOrUnloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_KeyDown(int &KeyCode, int Shift)
    {
        Q_UNUSED(KeyCode);
        Q_UNUSED(Shift);
    }
    // The close box: unloads the window, unless a window decides otherwise.
    virtual void Form_CloseBox() { Unload(); }
    // The pointer moved over the window's own background (with mouse
    // tracking on, also without a button held): X and Y in twips.
    virtual void Form_MouseMove(int button, int Shift, float X, float Y)
    {
        Q_UNUSED(button);
        Q_UNUSED(Shift);
        Q_UNUSED(X);
        Q_UNUSED(Y);
    }
    // The pointer left the window (not when a modal window shown over it
    // takes the pointer while it stays over this one).
    virtual void Form_MouseLeave() {}

    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // One spelling of each: Top/Left/Width/Height are the outer rectangle in
    // twips, Show/Hide the window's own; Qt's look-alikes, in pixels of the
    // client area or without raising, stay with the toolkit.
    using QWidget::height;
    using QWidget::hide;
    using QWidget::show;
    using QWidget::width;

    // Hides the widget; the caller raises hiddenOrUnloaded itself.
    void hideQuietly();

    // Has the window system create the window, if it has not yet, with the
    // small sizes of its icon; the others follow once it is shown.
    void createWindow() const;
    // Gives the window every size of its icon, after the event at hand, if
    // it was created with only the small ones.
    void completeIcon();
    // The window manager's frame around the client area, asked for once.
    QMargins frame() const;
    friend void CentreOnScreen(Form &form);

    const char *m_name;
    bool m_inTaskbar;
    std::shared_ptr<WindowIconOffer> m_iconOffer;
    // Created with only the small sizes of its icon: every size is given
    // once it is shown.
    mutable bool m_iconToComplete = false;
    mutable bool m_frameAsked = false;
    mutable QMargins m_frame;
    // The window manager gives the frame only once the window is mapped:
    // until it has, the frame above is empty.
    mutable bool m_frameToCome = false;
    // Centred while the frame was still to come: centred again, once, by
    // the outer frame when it comes.
    bool m_centreWhenFramed = false;
    FrameAnnouncements m_frameAnnouncements;
    MousePointer m_pointer = MousePointer::Default;
    bool m_keyPreview = false;
    bool m_unloading = false;
    bool m_hidingQuietly = false;
    int m_modalLoops = 0;
    QPointer<QPushButton> m_defaultButton, m_cancelButton;
    const QEvent *m_lastPreviewed = nullptr;
    quint64 m_lastPreviewedStamp = 0;
    QPointer<QWidget> m_lastPreviewedReceiver;
};

// The registry of loaded windows. A window refers to a window of another
// part of the program by its name only; the program makes each window class
// known under its name at start-up (Register), so the parts never include
// one another.
class Forms
{
public:
    using Factory = Form *(*)();
    // Makes the window class T known by its `formName`. T has a default
    // constructor that builds its design.
    template <class T> static void Register()
    {
        Register(T::formName, []() -> Form * { return new T(); });
    }
    static void Register(const char *name, Factory create);

    // The window of class T, loaded on first use. T has a static
    // `formName` and a default constructor that builds its design.
    template <class T> static T &Get()
    {
        if (Form *f = find(T::formName))
            return static_cast<T &>(*f);
        return static_cast<T &>(load(new T()));
    }
    // The window of that name, loaded on first use; its class must have been
    // registered.
    static Form &Get(const char *name);
    // The window of class T (of that name) if it is loaded, else nullptr.
    template <class T> static T *Loaded() { return static_cast<T *>(find(T::formName)); }
    static Form *Loaded(const char *name) { return find(name); }
    template <class T> static void Unload() { Unload(T::formName); }
    static void Unload(const char *name);
    static int count();
    // Runs next from the event loop, once the handler that calls this has
    // returned and every window unloaded so far is destroyed with all it
    // holds. A modal show started inside a handler would keep the windows
    // that the handler unloaded alive until that show ends.
    static void AfterUnload(std::function<void()> next);
    // Ends the program at once: every window is unloaded and every event
    // loop left.
    static void End();
    // Whether End has run or the last window has gone.
    static bool ended();
    // Whether ending leaves the application's event loops. The program
    // turns it on; a test that drives windows in its own process leaves it
    // off and reads ended() instead.
    static void setEndsApplication(bool on);

private:
    friend class Form;
    static Form *find(const char *name);
    static Form &load(Form *created);
    static void add(Form *form);
    static void remove(Form *form);
};

// The rounding of the centring rule: the difference rounded half to even to
// a 32-bit integer, then halved toward zero.
std::int32_t centredOffset(float screenTwips, float windowTwips);

// Centres a window on the screen: Top first, then Left. Under a window
// manager that gives a window its frame only after mapping it, the window
// is centred again, once, by its outer frame as soon as the frame is known.
void CentreOnScreen(Form &form);

} // namespace platform
