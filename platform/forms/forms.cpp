// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms.h"

#include "accessibleroles.h"
#include "colors.h"
#include "controls/twips.h"
#include "keys.h"
#include "plaincontrols.h"
#include "platform/system/application.h"
#include "screentwips.h"
#include "windowframe.h"
#include "windowicon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

namespace platform
{

namespace
{
std::vector<Form *> &loadedForms()
{
    static std::vector<Form *> forms;
    return forms;
}
std::vector<std::pair<const char *, Forms::Factory>> &factories()
{
    static std::vector<std::pair<const char *, Forms::Factory>> known;
    return known;
}
bool g_ended = false;
bool g_endsApplication = false;

void endProgram()
{
    g_ended = true;
    if (g_endsApplication)
        QCoreApplication::exit(0);
}
} // namespace

Form::Form(const char *name, float clientWidthTwips, float clientHeightTwips, BorderStyle border)
    : QWidget(nullptr), m_name(name), m_inTaskbar(border != BorderStyle::FixedDialog),
      m_iconOffer(std::make_shared<WindowIconOffer>())
{
    installAccessibleRoles();
    setObjectName(QString::fromLatin1(name));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (border == BorderStyle::FixedDialog)
        flags = (flags & ~Qt::Window) | Qt::Dialog;
    setWindowFlags(flags);
    setFixedSize(pixelsX(clientWidthTwips), pixelsY(clientHeightTwips));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Every window shows the program's icon in its title bar.
    setWindowIcon(ProgramWindowIcon(m_iconOffer));
}

void Form::createWindow() const
{
    if (testAttribute(Qt::WA_WState_Created))
        return;
    const bool grows = windowIconCanGrow();
    m_iconOffer->smallOnly = grows;
    winId();
    m_iconOffer->smallOnly = false;
    m_iconToComplete = grows;
}

Form::~Form()
{
    Forms::remove(this);
}

QMargins Form::frame() const
{
    if (!m_frameAsked) {
        m_frameAsked = true;
        m_frame = requestFrameExtents(const_cast<Form *>(this), &m_frameToCome,
                                      [this] { createWindow(); });
    }
    return m_frame;
}

// The client area's place is what the toolkit moves; the outer rectangle
// is the client area with the window manager's frame around it.
float Form::Top() const
{
    return twipsY(geometry().top() - frame().top());
}
float Form::Left() const
{
    return twipsX(geometry().left() - frame().left());
}
float Form::Width() const
{
    const QMargins f = frame();
    return twipsX(width() + f.left() + f.right());
}
float Form::Height() const
{
    const QMargins f = frame();
    return twipsY(height() + f.top() + f.bottom());
}

void Form::setTop(float twips)
{
    setGeometry(QRect(QPoint(geometry().left(), pixelsY(twips) + frame().top()), size()));
}
void Form::setLeft(float twips)
{
    setGeometry(QRect(QPoint(pixelsX(twips) + frame().left(), geometry().top()), size()));
}

void Form::Show()
{
    createWindow();
    declareDecorations(this, {.inTaskbar = m_inTaskbar});
    show();
    keepTaskbarState(this, {.inTaskbar = m_inTaskbar});
    raise();
    activateWindow();
    // A window manager that frames the window only once it is mapped reads
    // the whole icon after placing it: a few hundred kilobytes read first
    // held its frame back.
    if (!m_frameToCome)
        completeIcon();
}

void Form::completeIcon()
{
    if (m_iconToComplete) {
        m_iconToComplete = false;
        runAfterEvent([this] { offerEveryIconSize(this); });
    }
}

void Form::ShowModal(Form *owner)
{
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    setWindowModality(Qt::ApplicationModal);
    Show();
    QPointer<Form> self(this), ownerAlive(owner);
    QEventLoop loop;
    connect(this, &Form::hiddenOrUnloaded, &loop, &QEventLoop::quit);
    ++m_modalLoops;
    loop.exec(QEventLoop::DialogExec);
    // The owner is active again once its modal window has gone, also where
    // no window manager hands the focus back.
    if (ownerAlive && ownerAlive->isVisible())
        ownerAlive->activateWindow();
    if (!self)
        return;
    --m_modalLoops;
    if (!isVisible())
        setWindowModality(Qt::NonModal);
}

void Form::hideQuietly()
{
    m_hidingQuietly = true;
    hide();
    m_hidingQuietly = false;
}

void Form::Hide()
{
    hideQuietly();
    emit hiddenOrUnloaded();
}

void Form::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    Forms::remove(this);
    hideQuietly();
    emit hiddenOrUnloaded();
    if (m_keyPreview)
        qApp->removeEventFilter(this);
    deleteLater();
    if (Forms::count() == 0)
        endProgram();
}

void Form::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    setAccessibleName(caption);
}

void Form::setBackColor(std::uint32_t color)
{
    setPaletteColor(this, QPalette::Window, color);
    setAutoFillBackground(true);
}

void Form::setForeColor(std::uint32_t color)
{
    setPaletteColor(this, QPalette::WindowText, color);
}

void Form::runAfterEvent(std::function<void()> handler)
{
    QMetaObject::invokeMethod(this, std::move(handler), Qt::QueuedConnection);
}

void Form::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouseMove(
        [this](int button, int Shift, float X, float Y) { Form_MouseMove(button, Shift, X, Y); },
        event);
    QWidget::mouseMoveEvent(event);
}

void Form::leaveEvent(QEvent *event)
{
    // A modal window shown over this one (a message box, the About box)
    // takes the pointer from it with a leave of its own while the pointer
    // stays where it was: that is no leaving.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        Form_MouseLeave();
    QWidget::leaveEvent(event);
}

bool Form::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (m_frameToCome) {
        // A window manager may announce an empty frame first, while it
        // makes the decorations.
        if (const std::optional<QMargins> extents =
                m_frameAnnouncements.take(this, eventType, message);
            extents && !extents->isNull()) {
            m_frameToCome = false;
            m_frame = *extents;
            if (m_centreWhenFramed) {
                m_centreWhenFramed = false;
                CentreOnScreen(*this);
            }
            completeIcon();
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void Form::setMousePointer(MousePointer pointer)
{
    m_pointer = pointer;
    if (pointer == MousePointer::Hourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::closeEvent(QCloseEvent *event)
{
    event->ignore();
    Form_CloseBox();
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A window hidden from outside (not through Hide or Unload, which say so
    // themselves) still ends a modal show that waits for it.
    if (!event->spontaneous() && !m_hidingQuietly)
        emit hiddenOrUnloaded();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_cancelButton && m_cancelButton->isEnabled()) {
            m_cancelButton->click();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        QPushButton *target = focused ? focused : m_defaultButton.data();
        if (target && target->isEnabled()) {
            target->click();
            return;
        }
        break;
    }
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // A key that its receiver ignores travels on to the parents; the
        // window sees it once. The same event object reaching a parent of
        // its last receiver is that journey; arriving anywhere else it is a
        // new key (synthesised keys may reuse one address and timestamp).
        const bool travelling = event == m_lastPreviewed &&
                                key->timestamp() == m_lastPreviewedStamp &&
                                m_lastPreviewedReceiver && w != m_lastPreviewedReceiver &&
                                w->isAncestorOf(m_lastPreviewedReceiver);
        if (w->window() == this && !travelling) {
            m_lastPreviewed = event;
            m_lastPreviewedStamp = key->timestamp();
            m_lastPreviewedReceiver = w;
            int code = virtualKeyCode(key);
            Form_KeyDown(code, shiftState(key->modifiers()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Forms::Register(const char *name, Factory create)
{
    for (auto &[known, factory] : factories()) {
        if (qstrcmp(known, name) == 0) {
            factory = create;
            return;
        }
    }
    factories().emplace_back(name, create);
}

Form &Forms::Get(const char *name)
{
    if (Form *f = find(name))
        return *f;
    for (const auto &[known, factory] : factories()) {
        if (qstrcmp(known, name) == 0)
            return load(factory());
    }
    qFatal("Forms::Get: no window class is registered as %s", name);
}

void Forms::Unload(const char *name)
{
    if (Form *f = find(name))
        f->Unload();
}

Form &Forms::load(Form *created)
{
    add(created);
    created->load();
    return *created;
}

int Forms::count()
{
    return int(loadedForms().size());
}

void Forms::AfterUnload(std::function<void()> next)
{
    QMetaObject::invokeMethod(
        qApp,
        [next = std::move(next)] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            next();
        },
        Qt::QueuedConnection);
}

void Forms::End()
{
    const std::vector<Form *> forms = loadedForms();
    for (Form *f : forms)
        f->Unload();
    endProgram();
}

bool Forms::ended()
{
    return g_ended;
}
void Forms::setEndsApplication(bool on)
{
    g_endsApplication = on;
}

Form *Forms::find(const char *name)
{
    for (Form *f : loadedForms()) {
        if (qstrcmp(f->formName(), name) == 0)
            return f;
    }
    return nullptr;
}

void Forms::add(Form *form)
{
    loadedForms().push_back(form);
    g_ended = false;
}

void Forms::remove(Form *form)
{
    std::erase(loadedForms(), form);
}

std::int32_t centredOffset(float screenTwips, float windowTwips)
{
    const float difference = screenTwips - windowTwips;
    const std::int32_t rounded = controls::roundHalfEven(difference);
    return rounded / 2;
}

void CentreOnScreen(Form &form)
{
    form.setTop(float(centredOffset(screenHeightTwips(), form.Height())));
    form.setLeft(float(centredOffset(screenWidthTwips(), form.Width())));
    // Under a window manager that frames a window only once it is mapped,
    // the outer size is known only then.
    form.m_centreWhenFramed = form.m_frameToCome;
}

} // namespace platform
