// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's New and Print commands, end to end: typed into the real entry
// box, clicked on the real buttons, printed through the private print system
// that the test command starts, and read back from the PDF jobs it keeps.
#include "app/windowlist.h"
#include "editor/frmNote.h"
#include "editor/glyphs.h"
#include "platform/forms/forms.h"
#include "platform/pictures/vectorsign.h"
#include "support/modal.h"
#include "support/owneddaemon.h"
#include "support/printedtext.h"
#include "support/run.h"
#include "support/smalltmpfs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <limits>
#include <memory>
#include <sys/resource.h>

using namespace platform;

namespace
{

bool runOk(const QString &program, const QStringList &arguments)
{
    int code = -1;
    run(program, arguments, &code);
    return code == 0;
}

QString sourceDir()
{
    return qEnvironmentVariable("SCRIBALON_SOURCE_DIR");
}

// A second print system of our own, for the cases the shared one must not
// be turned into: no queue at all, or queues but no default. The daemon
// ends with this process, however it ends.
class PrivateCups
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        return m_daemon.start(sourceDir() + QStringLiteral("/scripts/private-cups.sh"),
                              {QStringLiteral("run"), m_dir.path()}) &&
               runOk(sourceDir() + QStringLiteral("/scripts/private-cups.sh"),
                     {QStringLiteral("wait"), m_dir.path(), QString::number(m_daemon.pid())});
    }
    ~PrivateCups() { stop(); }
    void stop() { m_daemon.stop(); }
    // A default queue "PDF" that keeps each job in out().
    bool addDefaultQueue();
    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }
    QString folder() const { return m_dir.path(); }
    QString out() const { return m_dir.path() + QStringLiteral("/out"); }
    qint64 pid() const { return m_daemon.pid(); }

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/scribalon-cups-XXXXXX")};
    OwnedDaemon m_daemon;
};

// Points the program's print system elsewhere until the end of the scope.
class PrintServer
{
public:
    explicit PrintServer(const QString &socket) : m_saved(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
    }
    ~PrintServer() { qputenv("CUPS_SERVER", m_saved); }

private:
    QByteArray m_saved;
};

bool PrivateCups::addDefaultQueue()
{
    PrintServer here(socket());
    return runOk(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), QStringLiteral("PDF"), QStringLiteral("-E"),
                  QStringLiteral("-v"), QStringLiteral("pdfsink:") + out(), QStringLiteral("-m"),
                  QStringLiteral("raw")}) &&
           runOk(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("PDF")});
}

// The small print server of the tests (ipp_server), answering jobs as told,
// until the end of the scope.
class IppServer
{
public:
    explicit IppServer(const QString &behaviour)
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ipp_server"),
                        {behaviour});
        if (m_process.waitForStarted() &&
            QTest::qWaitFor([&] { return m_process.canReadLine(); }, 20000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~IppServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    qint64 pid() const { return m_process.processId(); }
    // How many jobs it was sent in full so far.
    int jobs() { return said("job "); }
    // How many bytes of its last dripping or endless answer went out before
    // the other side hung up; -1 before it says.
    qint64 sent()
    {
        said("");
        const qsizetype at = m_said.lastIndexOf("sent ");
        return at < 0 ? -1 : m_said.mid(at + 5).split('\n').first().toLongLong();
    }
    // How many printer lists (CUPS-Get-Printers) it gave so far.
    int printerLists() { return said("answered 0x4002"); }

private:
    int said(const char *what)
    {
        m_said += m_process.readAllStandardOutput();
        return int(m_said.count(what));
    }
    QProcess m_process;
    QByteArray m_said;
    int m_port = 0;
};

// Stops a process with SIGSTOP until the end of the scope: it is there, it
// takes connections, and it answers nothing.
class Stopped
{
public:
    explicit Stopped(qint64 pid) : m_pid(pid)
    {
        m_stopped = pid > 0 && ::kill(pid_t(pid), SIGSTOP) == 0;
    }
    ~Stopped()
    {
        if (m_stopped)
            ::kill(pid_t(m_pid), SIGCONT);
    }
    bool stopped() const { return m_stopped; }

private:
    qint64 m_pid;
    bool m_stopped = false;
};

// Points the temporary folder elsewhere until the end of the scope.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &folder) : m_saved(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolder()
    {
        if (m_saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_saved);
    }

private:
    QByteArray m_saved;
};

// Limits the size of every file this process writes until the end of the
// scope; a write beyond it fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

QString printOut()
{
    return qEnvironmentVariable("SCRIBALON_PRINT_OUT");
}

QStringList jobFiles()
{
    return QDir(printOut()).entryList({QStringLiteral("job_*.pdf")}, QDir::Files, QDir::Name);
}

// The job that arrived after `before` was taken, or an empty string.
QString waitForNewJob(const QStringList &before)
{
    QString found;
    auto arrived = [&] {
        for (const QString &f : jobFiles()) {
            if (!before.contains(f)) {
                found = QDir(printOut()).filePath(f);
                return true;
            }
        }
        return false;
    };
    return QTest::qWaitFor(arrived, 30000) ? found : QString();
}

// Asks this test's own window whether it answers the window manager, from a
// second process (wm_ping), while this thread goes on with its events.
bool answersPing(QWidget &window)
{
    QProcess ping;
    ping.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wm_ping"),
               {QString::number(window.winId())});
    if (!ping.waitForStarted())
        return false;
    return QTest::qWaitFor([&] { return ping.state() == QProcess::NotRunning; }, 20000) &&
           ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}

int pdfPages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                      QRegularExpression::MultilineOption)
                       .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One image drawn on a page, as pdfimages lists it.
struct DrawnImage {
    int page;
    QString type;
    int width;
    int height;
    QString encoding;
    bool interpolated;
    int object;
};

QList<DrawnImage> drawnImages(const QString &pdf)
{
    // page num type width height color comp bpc enc interp object ID ...
    QList<DrawnImage> images;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 12)
            continue;
        images.append({f[0].toInt(), f[2], f[3].toInt(), f[4].toInt(), f[8],
                       f[9] == QLatin1String("yes"), f[10].toInt()});
    }
    return images;
}

// Rendered pages show each picture pixel as a Zoom x Zoom block: poppler
// smooths every picture it scales by less than four, whatever the PDF asks.
constexpr int Zoom = 4;

// The pages rendered at Zoom times the screen's 96 dpi.
QList<QImage> renderedPages(const QString &pdf, const QString &folder)
{
    const QString prefix = folder + QStringLiteral("/page");
    if (!runOk(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(96 * Zoom),
                                            QStringLiteral("-png"), pdf, prefix}))
        return {};
    QList<QImage> pages;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        pages.append(QImage(QDir(folder).filePath(f)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

bool samePixels(const QImage &a, const QImage &b)
{
    return !a.isNull() && rgb(a) == rgb(b);
}

int channelDistance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)),
                qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

// How many pixels of the page at (x, y) show nothing like the picture
// there: a pixel counts only when no picture pixel within one of its place
// comes near it (the page's renderer smooths edges its own way, and the
// cells need not start on whole pixels).
int mismatches(const QImage &page, int x, int y, const QImage &picture)
{
    const int w = picture.width(), h = picture.height();
    if (x < 0 || y < 0 || x + w > page.width() || y + h > page.height())
        return w * h;
    int n = 0;
    for (int row = 0; row < h; ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(page.constScanLine(y + row));
        for (int col = 0; col < w; ++col) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int px = col + dx, py = row + dy;
                    near = px >= 0 && py >= 0 && px < w && py < h &&
                           channelDistance(p[x + col], picture.pixel(px, py)) <= 96;
                }
            n += !near;
        }
    }
    return n;
}

// The sum of the differences between the page at (x, y) and the picture,
// at every fourth pixel: small where the picture lies.
qint64 distance(const QImage &page, int x, int y, const QImage &picture)
{
    if (x < 0 || y < 0 || x + picture.width() > page.width() ||
        y + picture.height() > page.height())
        return std::numeric_limits<qint64>::max() / 8;
    qint64 sum = 0;
    for (int row = 0; row < picture.height(); row += 4)
        for (int col = 0; col < picture.width(); col += 4)
            sum += channelDistance(page.pixel(x + col, y + row), picture.pixel(col, row));
    return sum;
}

bool isWhite(const QImage &page, const QRect &except)
{
    for (int y = 0; y < page.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (!except.contains(x, y) && channelDistance(p[x], qRgb(255, 255, 255)) > 48)
                return false;
        }
    }
    return true;
}

// Where the first pictures of a page sit: the top left corner of the first
// cell, found by trying the places near the page's top left corner, first
// four pixels apart, then each pixel around the best.
QPoint firstCell(const QImage &page, const QList<QImage> &first)
{
    const int cell = first.first().width();
    QPoint best(-1, -1);
    qint64 bestScore = std::numeric_limits<qint64>::max();
    auto tryAt = [&](int x, int y) {
        qint64 score = 0;
        for (int i = 0; i < first.size() && score < bestScore; ++i)
            score += distance(page, x + i * cell, y, first[i]);
        if (score < bestScore) {
            bestScore = score;
            best = QPoint(x, y);
        }
    };
    const int reach = 160 * Zoom;
    for (int y = 0; y < reach; y += 4)
        for (int x = 0; x < reach; x += 4)
            tryAt(x, y);
    const QPoint coarse = best;
    for (int y = coarse.y() - 4; y <= coarse.y() + 4; ++y)
        for (int x = coarse.x() - 4; x <= coarse.x() + 4; ++x)
            tryAt(x, y);
    return best;
}

// What paper shows of a glyph in a cell of `side` pixels: its vector form.
QImage printedGlyph(QChar c, int side)
{
    const int holder = editor::GlyphForCharacter(c.unicode());
    QImage out(side, side, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, platform::VectorSign::forPicture(editor::glyphResource(holder)).render(side));
    p.end();
    return out;
}

// Where the print system the editor asks is, for the printer-button rows.
enum class Server {
    Shared,        // the shared one, with its default queue
    NoDefault,     // queues, none of them the default
    NoQueue,       // a print system without queues
    NoneListening, // a socket nobody listens on
    NoFolder,      // a socket in a folder that does not exist
    Stopped,       // a print system that is stopped and never answers
};

} // namespace

class CommandsTest : public QObject
{
    Q_OBJECT

public:
    // Before any thread starts: a full temporary folder needs a file system
    // of its own.
    static void initMain() { smalltmpfs::prepare(64 * 1024); }

private:
    frmNote &loadEditor()
    {
        auto &w = Forms::Get<frmNote>();
        w.Show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the editor window did not become active");
        return w;
    }

    static QImage glyphFor(frmNote &w, QChar c)
    {
        const int holder = editor::GlyphForCharacter(c.unicode());
        return holder == editor::NoGlyph ? QImage()
                                         : w.glyphHolder[size_t(holder)]->picture().image();
    }

    // Whether the glyph document shows exactly the glyphs of text.
    static bool documentShows(frmNote &w, const QString &text)
    {
        if (w.RchTxt->count() != text.size())
            return false;
        for (int i = 0; i < text.size(); ++i) {
            if (!samePixels(w.RchTxt->pictureAt(i), glyphFor(w, text[i])))
                return false;
        }
        return true;
    }

    static QList<SeenBox> clickPrint(frmNote &w)
    {
        ModalAnswerer answerer;
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        return answerer.seen();
    }

    // Prints the editor's document and returns the job it gave.
    static QString printJob(frmNote &w, QList<SeenBox> *boxes = nullptr)
    {
        const QStringList before = jobFiles();
        const QList<SeenBox> seen = clickPrint(w);
        if (boxes)
            *boxes = seen;
        return waitForNewJob(before);
    }

    // Checks that the rendered pages show the glyphs of text, in order, one
    // line after another and one page after another, and nothing else.
    void verifyPagesShow(frmNote &, const QList<QImage> &pages, const QString &text)
    {
        QVERIFY(!pages.isEmpty());
        // A glyph keeps its screen size: 32 pixels of the screen's 96 dpi.
        const int cell = 32 * Zoom;
        const QImage page = pages.first();
        QList<QImage> first;
        for (int i = 0; i < qMin(4, int(text.size())); ++i)
            first.append(printedGlyph(text[i], cell));
        const QPoint origin = firstCell(page, first);
        // As many to a line as fit between the side margins, the same
        // margin on both sides.
        const int perLine = (page.width() - 2 * origin.x()) / cell;
        const int lines = (page.height() - 2 * origin.y()) / cell;
        QVERIFY2(perLine > 0 && lines > 0, "no room on the page");
        const int perPage = perLine * lines;
        QCOMPARE(pages.size(), (int(text.size()) + perPage - 1) / perPage);
        QHash<QChar, QImage> pictures;
        for (int i = 0; i < text.size(); ++i) {
            if (!pictures.contains(text[i]))
                pictures.insert(text[i], printedGlyph(text[i], cell));
            const int onPage = i % perPage;
            const QImage &p = pages[i / perPage];
            const QPoint at = origin + QPoint(onPage % perLine, onPage / perLine) * cell;
            const int wrong = mismatches(p, at.x(), at.y(), pictures.value(text[i]));
            QVERIFY2(wrong <= cell * cell / 100,
                     qPrintable(QStringLiteral("glyph %1 ('%2') on page %3: %4 pixels "
                                               "differ")
                                    .arg(i)
                                    .arg(text[i])
                                    .arg(i / perPage + 1)
                                    .arg(wrong)));
        }
        for (int n = 0; n < pages.size(); ++n) {
            const int onThisPage = qMin(perPage, int(text.size()) - n * perPage);
            const int usedLines = (onThisPage + perLine - 1) / perLine;
            // A glyph's line may reach a little past its cell: its outline
            // is drawn wider than the font has it, by 0.3 of a pixel a side.
            const QRect used = QRect(origin, QSize(perLine * cell, usedLines * cell))
                                   .adjusted(-Zoom, -Zoom, Zoom, Zoom);
            QVERIFY2(isWhite(pages[n], used),
                     qPrintable(QStringLiteral("ink outside the glyphs on page %1").arg(n + 1)));
        }
    }

    // The note as "Copy as Hieroglyph Text" gives it.
    static QString noteText(frmNote &w) { return w.RchTxt->textOf(0, w.RchTxt->count()); }

    // Whether a printed note reads as the note's text, line by line, in
    // both of pdftotext's orders.
    static void verifyTextOf(const QString &pdf, frmNote &w)
    {
        const PageGrid grid = pageGrid(pdf);
        QVERIFY2(grid.perLine > 0 && grid.linesPerPage > 0, "no page size");
        for (TextOrder order : {TextOrder::Plain, TextOrder::Raw})
            QCOMPARE(printedText(pdf, order), expectedText(noteText(w), grid, order));
    }

private slots:
    void initTestCase()
    {
        app::registerWindows();
        QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER") && !printOut().isEmpty(),
                 "run by scripts/test.sh, which starts the private print system");
        QVERIFY2(!sourceDir().isEmpty(), "SCRIBALON_SOURCE_DIR is not set");
        m_sharedServer = qgetenv("CUPS_SERVER");
        QVERIFY(m_noQueue.start());
        QVERIFY(m_noDefault.start());
        // A queue, but no default destination.
        {
            PrintServer other(m_noDefault.socket());
            QVERIFY(
                runOk(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), QStringLiteral("Other"), QStringLiteral("-E"),
                       QStringLiteral("-v"),
                       QStringLiteral("pdfsink:") + m_noDefault.folder() + QStringLiteral("/out"),
                       QStringLiteral("-m"), QStringLiteral("raw")}));
        }
    }

    void cleanupTestCase() { smalltmpfs::release(); }

    void cleanup()
    {
        QPointer<frmNote> w = Forms::Loaded<frmNote>();
        if (w)
            w->Unload();
        QTRY_VERIFY(!w);
        qputenv("CUPS_SERVER", m_sharedServer);
        // The shared queue as the other tests expect it: accepting, default.
        QVERIFY(runOk(QStringLiteral("cupsaccept"), {QStringLiteral("PDF")}));
        QVERIFY(runOk(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("PDF")}));
    }

    // ---- New ---------------------------------------------------------------

    void newStartsAnEmptyDocument_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("entryDisabled");
        QTest::newRow("empty document") << QString() << false;
        QTest::newRow("filled document") << QStringLiteral("scribalon 2.0, notes.") << false;
        QTest::newRow("entry box disabled") << QStringLiteral("ankh") << true;
    }
    void newStartsAnEmptyDocument()
    {
        QFETCH(QString, typed);
        QFETCH(bool, entryDisabled);
        frmNote &w = loadEditor();
        QTest::keyClicks(w.txtEntry, typed);
        QCOMPARE(w.txtEntry->Text(), typed);
        QVERIFY(documentShows(w, typed));
        if (entryDisabled)
            w.txtEntry->setEnabled(false);
        const QString foreign = QStringLiteral("copied in another program");
        QGuiApplication::clipboard()->setText(foreign);

        QTest::mouseClick(w.cmdNew, Qt::LeftButton);

        QCOMPARE(w.txtEntry->Text(), QString());
        QCOMPARE(w.RchTxt->count(), 0);
        QCOMPARE(w.RchTxt->SelStart(), 0);
        QVERIFY(w.txtEntry->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), w.txtEntry);
        QCOMPARE(QGuiApplication::clipboard()->text(), foreign);

        // Typing afterwards builds the document again from its start.
        QTest::keyClicks(w.txtEntry, QStringLiteral("ra 9"));
        QCOMPARE(w.txtEntry->Text(), QStringLiteral("ra 9"));
        QVERIFY(documentShows(w, QStringLiteral("ra 9")));
        QCOMPARE(w.RchTxt->SelStart(), 4);
    }

    // ---- Print -------------------------------------------------------------

    void printButtonFollowsThePrinters_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("one printer, the default") << Server::Shared << true;
        QTest::newRow("printers but no default") << Server::NoDefault << true;
        QTest::newRow("no printers") << Server::NoQueue << false;
        QTest::newRow("no print system listening") << Server::NoneListening << false;
        QTest::newRow("no print system at all") << Server::NoFolder << false;
        QTest::newRow("a stopped print system") << Server::Stopped << false;
    }
    void printButtonFollowsThePrinters()
    {
        QFETCH(Server, server);
        QFETCH(bool, enabled);
        PrivateCups stuck;
        std::unique_ptr<Stopped> paused;
        if (server == Server::Stopped) {
            QVERIFY(stuck.start());
            QVERIFY(stuck.addDefaultQueue());
            paused = std::make_unique<Stopped>(stuck.pid());
            QVERIFY(paused->stopped());
        }
        const QString socket = [&] {
            switch (server) {
            case Server::Shared:
                return QString::fromLocal8Bit(m_sharedServer);
            case Server::NoDefault:
                return m_noDefault.socket();
            case Server::NoQueue:
                return m_noQueue.socket();
            case Server::NoneListening:
                return m_noQueue.folder() + QStringLiteral("/nobody-listens.sock");
            case Server::NoFolder:
                return m_noQueue.folder() + QStringLiteral("/no-such-folder/cups.sock");
            case Server::Stopped:
                return stuck.socket();
            }
            return QString();
        }();
        {
            // The editor opens at once, Print as designed until the count
            // is known; counting the printers gives up too.
            PrintServer s(socket);
            frmNote &w = loadEditor();
            if (server == Server::Stopped) {
                QVERIFY2(w.cmdPrint->isEnabled(), "the editor waited for the print system");
                QVERIFY(answersPing(w));
            }
            QTRY_COMPARE_WITH_TIMEOUT(w.cmdPrint->isEnabled(), enabled, 15000);
        }
        // A printer that appears later does not enable the button of this
        // window, not even when it is shown afresh; the next load looks
        // again.
        frmNote &w = Forms::Get<frmNote>();
        w.Hide();
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.cmdPrint->isEnabled(), enabled);
        QPointer<frmNote> old(&w);
        w.Unload();
        QTRY_VERIFY(!old);
        QVERIFY(loadEditor().cmdPrint->isEnabled());
    }

    void printSendsTheGlyphsAsOnePage()
    {
        frmNote &w = loadEditor();
        const QString typed = QStringLiteral("ankh wedja seneb, 1.");
        QTest::keyClicks(w.txtEntry, typed);
        QVERIFY(documentShows(w, typed));

        QList<SeenBox> boxes;
        const QString job = printJob(w, &boxes);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        // The focus stays where the click left it.
        QCOMPARE(QApplication::focusWidget(), w.cmdPrint);
        QVERIFY(documentShows(w, typed));
        QCOMPARE(pdfPages(job), 1);

        // Every glyph is drawn from its vector form, no picture among them,
        // as glyphs of the program's sign font embedded in the file, and the
        // page reads as the note's hieroglyph text, spaces as spaces.
        QVERIFY(drawnImages(job).isEmpty());
        verifyTextOf(job, w);
        const QString fonts = run(QStringLiteral("pdffonts"), {job});
        QVERIFY2(QRegularExpression(QStringLiteral("ScribalonSigns\\s+CID TrueType\\s+\\S+\\s+yes"))
                     .match(fonts)
                     .hasMatch(),
                 qPrintable(fonts));

        QTemporaryDir pngs;
        verifyPagesShow(w, renderedPages(job, pngs.path()), typed);
    }

    // The printed page carries the note's text: pdftotext, plain or in
    // drawing order, reads each printed line as its glyphs' text, blanks as
    // spaces wherever they stand, and the lines joined give "Copy as
    // Hieroglyph Text".
    void printedNoteReadsAsItsText_data()
    {
        QTest::addColumn<QString>("typed");
        // Whether some line but the first begins with a blank and some line
        // but the last ends with one, on any page width.
        QTest::addColumn<bool>("blanksAtLineEnds");
        // Whether the note is made, once the page's line width is known, to
        // end in a line of one lone blank (typed is then empty).
        QTest::addColumn<bool>("loneBlankLast");
        auto repeated = [](const QString &piece, int glyphs) {
            QString s;
            while (s.size() < glyphs)
                s += piece;
            return s.left(glyphs);
        };
        QTest::newRow("short words on many lines")
            << repeated(QStringLiteral("ra ka ib sa hu ma at "), 150) << false << false;
        QTest::newRow("blanks at the ends of lines")
            << repeated(QStringLiteral("ab  c "), 140) << true << false;
        QTest::newRow("leading, trailing and doubled blanks")
            << QStringLiteral("  ra  ka   ib ") << false << false;
        QTest::newRow("only blanks") << QStringLiteral("     ") << false << false;
        QTest::newRow("digits and punctuation")
            << QStringLiteral("1,000. 2026, 7. 3.14 0,5 99. , . 42 ") << false << false;
        QTest::newRow("a page break")
            << repeated(QStringLiteral("hu ra  sa ka, 7. "), 800) << true << false;
        QTest::newRow("one long word among short ones")
            << QStringLiteral("ib ") + repeated(QStringLiteral("thothwrotetheword"), 70) +
                   QStringLiteral(" ra")
            << false << false;
        QTest::newRow("a lone blank ends the note") << QString() << false << true;
    }
    void printedNoteReadsAsItsText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, blanksAtLineEnds);
        QFETCH(bool, loneBlankLast);
        frmNote &w = loadEditor();
        if (loneBlankLast) {
            QTest::keyClicks(w.txtEntry, QStringLiteral("ra"));
            const QString first = printJob(w);
            QVERIFY2(!first.isEmpty(), "no print job arrived");
            const int perLine = pageGrid(first).perLine;
            QVERIFY(perLine > 1);
            QTest::mouseClick(w.cmdNew, Qt::LeftButton);
            QTRY_COMPARE(w.RchTxt->count(), 0);
            typed = QStringLiteral("ra ka ").repeated(perLine).left(perLine) + QLatin1Char(' ');
        }
        QTest::keyClicks(w.txtEntry, typed);
        QCOMPARE(w.RchTxt->count(), typed.size());
        QList<SeenBox> boxes;
        const QString job = printJob(w, &boxes);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QVERIFY2(!job.isEmpty(), "no print job arrived");

        const PageGrid grid = pageGrid(job);
        QVERIFY2(grid.perLine > 0 && grid.linesPerPage > 0, "no page size");
        const QString note = noteText(w);
        const QStringList lines = printedLinesOf(note, grid);
        QCOMPARE(pdfPages(job), int(lines.size() + grid.linesPerPage - 1) / grid.linesPerPage);
        if (blanksAtLineEnds) {
            QVERIFY(lines.size() > 2);
            const QStringList inner = lines.mid(1, lines.size() - 2);
            QVERIFY(std::any_of(inner.cbegin(), inner.cend(),
                                [](const QString &l) { return l.startsWith(QLatin1Char(' ')); }));
            QVERIFY(std::any_of(inner.cbegin(), inner.cend(),
                                [](const QString &l) { return l.endsWith(QLatin1Char(' ')); }));
        }
        for (TextOrder order : {TextOrder::Plain, TextOrder::Raw}) {
            const QString printed = printedText(job, order);
            QCOMPARE(printed, expectedText(note, grid, order));
            QString joined = printed;
            joined.remove(QLatin1Char('\n')).remove(QLatin1Char('\f'));
            QCOMPARE(joined, note);
        }
    }

    // The text the page carries changes nothing of its look: at 600 dpi the
    // page is the same with and without the part of the file that lays the
    // text out (an update appended to what the PDF writer wrote).
    void printedTextLeavesThePageAsDrawn()
    {
        frmNote &w = loadEditor();
        QTest::keyClicks(w.txtEntry, QStringLiteral(" ra ka ib sa hu, 2026.  at ma ankh  wedja "
                                                    "seneb thoth wrote 7 "));
        const QString job = printJob(w);
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        QFile printed(job);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray pdf = printed.readAll();
        const qsizetype written = pdf.indexOf("%%EOF\n");
        QVERIFY2(written > 0 && written + 6 < pdf.size(), "no update after the writer's file");
        QTemporaryDir dir;
        QFile drawn(dir.filePath(QStringLiteral("drawn.pdf")));
        QVERIFY(drawn.open(QIODevice::WriteOnly));
        QVERIFY(drawn.write(pdf.left(written + 6)) == written + 6);
        drawn.close();
        // The lines of the note and a margin below them.
        auto raster = [&](const QString &file, const QString &name) {
            const QString prefix = dir.filePath(name);
            if (!runOk(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-singlefile"),
                        QStringLiteral("-W"), QStringLiteral("5100"), QStringLiteral("-H"),
                        QStringLiteral("1200"), file, prefix}))
                return QImage();
            return QImage(prefix + QStringLiteral(".ppm"));
        };
        const QImage before = raster(drawn.fileName(), QStringLiteral("before"));
        const QImage after = raster(job, QStringLiteral("after"));
        QVERIFY(!before.isNull() && !after.isNull());
        QVERIFY2(!isWhite(before, QRect()), "nothing drawn");
        QCOMPARE(after.size(), before.size());
        QVERIFY2(after == before, "the text changed the look of the page");
        // The cut file is the writer's own, without the text laid out.
        QVERIFY(printedText(job, TextOrder::Raw) != printedText(drawn.fileName(), TextOrder::Raw));
    }

    // Each printed line's text lies over its glyphs' cells, so that a
    // viewer's selection and search marks fall on the signs they read as.
    void printedTextLiesOverItsGlyphs()
    {
        frmNote &w = loadEditor();
        const QString typed =
            QStringLiteral("ra ka ib sa hu, 2026.  at ma ankh  wedja seneb thoth wrote 7 ");
        QTest::keyClicks(w.txtEntry, typed);
        const QString job = printJob(w);
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        QTemporaryDir pngs;
        const QList<QImage> pages = renderedPages(job, pngs.path());
        QVERIFY(!pages.isEmpty());
        const int cell = 32 * Zoom;
        QList<QImage> first;
        for (int i = 0; i < 4; ++i)
            first.append(printedGlyph(typed[i], cell));
        // In points: the rendering has 96 * Zoom pixels an inch.
        const QPointF origin = QPointF(firstCell(pages.first(), first)) * 72 / (96.0 * Zoom);
        const double cellPoints = 72.0 / 3;

        const QStringList lines = printedLinesOf(noteText(w), pageGrid(job));
        QVERIFY(lines.size() > 1);
        static const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"));
        QList<QRectF> boxes;
        for (auto it = word.globalMatch(run(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-bbox"), job, QStringLiteral("-")}));
             it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            boxes << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        }
        QCOMPARE(boxes.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const double left = origin.x(), top = origin.y() + i * cellPoints;
            const double right = left + lines[i].toUcs4().size() * cellPoints;
            const QString where = QStringLiteral("line %1: text at %2..%3 from %4 down, cells at "
                                                 "%5..%6 from %7")
                                      .arg(i + 1)
                                      .arg(boxes[i].left())
                                      .arg(boxes[i].right())
                                      .arg(boxes[i].top())
                                      .arg(left)
                                      .arg(right)
                                      .arg(top);
            QVERIFY2(qAbs(boxes[i].left() - left) < 0.5 && qAbs(boxes[i].right() - right) < 0.5 &&
                         qAbs(boxes[i].top() - top) < 0.5,
                     qPrintable(where));
        }
    }

    void printPrintsTheWholeNoteWhateverIsSelected()
    {
        frmNote &w = loadEditor();
        const QString typed = QStringLiteral("scribe1234");
        QTest::keyClicks(w.txtEntry, typed);
        // Five letters selected, Insert, then a click at the end of the
        // entry box.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(w.txtEntry, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(w.txtEntry, Qt::Key_Insert);
        QTest::mouseClick(w.txtEntry->viewport(), Qt::LeftButton, {},
                          QPoint(w.txtEntry->viewport()->width() - 4, 8));
        QVERIFY(documentShows(w, typed));
        const QString first = printJob(w);
        QVERIFY2(!first.isEmpty(), "no print job arrived");
        verifyTextOf(first, w);
        // Also with a selection in the document itself.
        w.RchTxt->setSelStart(2);
        w.RchTxt->setSelLength(3);
        const QString second = printJob(w);
        QVERIFY2(!second.isEmpty(), "no print job arrived");
        QTemporaryDir pngs;
        verifyPagesShow(w, renderedPages(second, pngs.path()), typed);
    }

    void printOfAnEmptyDocumentGivesABlankPage()
    {
        frmNote &w = loadEditor();
        QList<SeenBox> boxes;
        const QString job = printJob(w, &boxes);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        QCOMPARE(pdfPages(job), 1);
        QVERIFY(drawnImages(job).isEmpty());
        QTemporaryDir pngs;
        const QList<QImage> pages = renderedPages(job, pngs.path());
        QCOMPARE(pages.size(), 1);
        QVERIFY(isWhite(pages.first(), QRect()));
        QCOMPARE(w.RchTxt->count(), 0);
    }

    void printFailureIsReported_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("texts");
        const QString noDefault = QStringLiteral("Error Number 1030\r\nNo default destination.");
        QTest::newRow("queue rejects jobs")
            << QStringLiteral("reject")
            << QStringList{QStringLiteral(
                   "Error Number 1286\r\nDestination \"PDF\" is not accepting jobs.")};
        QTest::newRow("no default destination")
            << QStringLiteral("no default") << QStringList{noDefault, noDefault};
        const QString notRunning =
            QStringLiteral("Error Number 1282\r\nThe print system at %1 is not running (Host is "
                           "down).")
                .arg(m_noQueue.folder() + QStringLiteral("/nobody-listens.sock"));
        QTest::newRow("print system gone since the load")
            << QStringLiteral("gone") << QStringList{notRunning, notRunning};
    }
    void printFailureIsReported()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, texts);
        frmNote &w = loadEditor();
        QVERIFY(w.cmdPrint->isEnabled());
        const QString typed = QStringLiteral("per ankh");
        QTest::keyClicks(w.txtEntry, typed);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(w.txtEntry, Qt::Key_Left);
        QCOMPARE(w.txtEntry->SelStart(), 3);
        QCOMPARE(w.RchTxt->SelStart(), 3);

        std::unique_ptr<PrintServer> elsewhere;
        if (failure == QLatin1String("reject"))
            QVERIFY(runOk(QStringLiteral("cupsreject"), {QStringLiteral("PDF")}));
        else if (failure == QLatin1String("no default"))
            elsewhere = std::make_unique<PrintServer>(m_noDefault.socket());
        else
            elsewhere = std::make_unique<PrintServer>(m_noQueue.folder() +
                                                      QStringLiteral("/nobody-listens.sock"));

        const QList<SeenBox> boxes = clickPrint(w);
        QCOMPARE(boxes.size(), texts.size());
        for (int i = 0; i < boxes.size(); ++i) {
            QCOMPARE(boxes[i].text, texts[i]);
            QCOMPARE(boxes[i].title, QStringLiteral("Whoops!"));
            QCOMPARE(boxes[i].icon, int(QMessageBox::Warning));
        }
        // The editor stays as it was, the focus where the click left it.
        QVERIFY(Forms::Loaded<frmNote>() == &w && w.isVisible());
        QVERIFY(documentShows(w, typed));
        QCOMPARE(w.txtEntry->Text(), typed);
        QCOMPARE(w.txtEntry->SelStart(), 3);
        QCOMPARE(w.RchTxt->SelStart(), 3);
        QCOMPARE(w.focusWidget(), w.cmdPrint);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.cmdPrint);

        // Every Print starts clean: with the printer back, the next one
        // prints this document alone, on one page.
        elsewhere.reset();
        QVERIFY(runOk(QStringLiteral("cupsaccept"), {QStringLiteral("PDF")}));
        QList<SeenBox> later;
        const QString job = printJob(w, &later);
        QVERIFY2(later.isEmpty(), qPrintable(later.value(0).text));
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        QCOMPARE(pdfPages(job), 1);
        verifyTextOf(job, w);
    }

    // The default printer the user chose, as for every CUPS program, before
    // the print system's own (here there is none).
    void printGoesToTheUsersDefault_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("prints");
        QTest::newRow("LPDEST") << QByteArray("LPDEST") << QByteArray("Other") << true;
        QTest::newRow("PRINTER") << QByteArray("PRINTER") << QByteArray("Other") << true;
        QTest::newRow("lpoptions") << QByteArray("HOME") << QByteArray("Default Other") << true;
        QTest::newRow("chosen printer gone") << QByteArray("LPDEST") << QByteArray("Gone") << false;
    }
    void printGoesToTheUsersDefault()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, prints);
        QTemporaryDir home;
        const QByteArray saved = qgetenv(variable);
        auto restore = qScopeGuard([&] {
            if (saved.isNull())
                qunsetenv(variable.constData());
            else
                qputenv(variable.constData(), saved);
        });
        if (variable == "HOME") {
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".cups")));
            QFile options(home.filePath(QStringLiteral(".cups/lpoptions")));
            QVERIFY(options.open(QIODevice::WriteOnly));
            options.write(value + "\n");
            options.close();
            value = QFile::encodeName(home.path());
        }
        qputenv(variable.constData(), value);
        PrintServer other(m_noDefault.socket());
        frmNote &w = loadEditor();
        QTest::keyClicks(w.txtEntry, QStringLiteral("ka"));
        const QDir out(m_noDefault.folder() + QStringLiteral("/out"));
        const QStringList before = out.entryList(QDir::Files);
        const QList<SeenBox> boxes = clickPrint(w);
        if (!prints) {
            const QString noDefault =
                QStringLiteral("Error Number 1030\r\nNo default destination.");
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes[0].text, noDefault);
            QCOMPARE(boxes[1].text, noDefault);
            return;
        }
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QTRY_VERIFY_WITH_TIMEOUT(out.entryList(QDir::Files).size() == before.size() + 1, 30000);
    }

    // A print server of our own that answers a job in every way a server
    // can go wrong: each failure says what happened, a job taken is never
    // reported as failed, and none is sent twice.
    void printToAServerThatMisbehaves_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<bool>("stop"); // the server stopped (SIGSTOP) after the load
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("jobs");
        // At most this much of the answer goes out before the program hangs
        // up (0: not asked): a byte every three seconds, or as fast as it is
        // taken past the largest answer the program reads.
        QTest::addColumn<qint64>("sentAtMost");
        const QString at = QStringLiteral("The print system at 127.0.0.1 ");
        const QString mayPrint = QStringLiteral(" The job was sent: it may still print.");
        const QString noAnswer = QStringLiteral("Error Number 1282\r\n") + at +
                                 QStringLiteral("does not answer: nothing came back within 5 "
                                                "seconds.");
        const QString unreadable = QStringLiteral("Error Number 1280\r\n") + at +
                                   QStringLiteral("gave an answer that cannot be read.") + mayPrint;
        QTest::newRow("job taken")
            << QStringLiteral("ok") << false << QStringList() << 1 << qint64(0);
        QTest::newRow("job taken without a job-id")
            << QStringLiteral("noid") << false << QStringList() << 1 << qint64(0);
        QTest::newRow("one byte every 3 s")
            << QStringLiteral("drip") << false
            << QStringList{QStringLiteral("Error Number 1282\r\n") + at +
                           QStringLiteral("does not answer in time: its answer was not complete "
                                          "within 5 seconds.") +
                           mayPrint}
            << 1 << qint64(4);
        QTest::newRow("answer without end")
            << QStringLiteral("huge") << false << QStringList{unreadable} << 1
            << qint64(64) * 1024 * 1024;
        QTest::newRow("closed without an answer")
            << QStringLiteral("closed") << false
            << QStringList{QStringLiteral("Error Number 1282\r\n") + at +
                           QStringLiteral("closed the connection without an answer.") + mayPrint}
            << 1 << qint64(0);
        QTest::newRow("broken mid-answer")
            << QStringLiteral("broken") << false << QStringList{unreadable} << 1 << qint64(0);
        QTest::newRow("garbage") << QStringLiteral("garbage") << false << QStringList{unreadable}
                                 << 1 << qint64(0);
        QTest::newRow("no answer after the whole job")
            << QStringLiteral("silent") << false << QStringList{noAnswer + mayPrint} << 1
            << qint64(0);
        // Asked for the default printer, then asked again by the end of the
        // document: no job is sent.
        QTest::newRow("server stopped")
            << QStringLiteral("ok") << true << QStringList{noAnswer, noAnswer} << 0 << qint64(0);
    }
    void printToAServerThatMisbehaves()
    {
        QFETCH(QString, behaviour);
        QFETCH(bool, stop);
        QFETCH(QStringList, texts);
        QFETCH(int, jobs);
        QFETCH(qint64, sentAtMost);
        IppServer server(behaviour);
        QVERIFY(server.port() > 0);
        PrintServer here(server.address());
        frmNote &w = loadEditor();
        QTRY_COMPARE(server.printerLists(), 1);
        QVERIFY(w.cmdPrint->isEnabled());
        const QString typed = QStringLiteral("ankh");
        QTest::keyClicks(w.txtEntry, typed);
        QList<SeenBox> boxes;
        {
            std::unique_ptr<Stopped> paused;
            if (stop) {
                paused = std::make_unique<Stopped>(server.pid());
                QVERIFY(paused->stopped());
            }
            boxes = clickPrint(w);
        }
        QStringList seen;
        for (const SeenBox &box : boxes) {
            seen << box.text;
            QCOMPARE(box.title, QStringLiteral("Whoops!"));
            QCOMPARE(box.icon, int(QMessageBox::Warning));
        }
        QCOMPARE(seen, texts);
        QTRY_COMPARE_WITH_TIMEOUT(server.jobs(), jobs, 10000);
        if (sentAtMost > 0) {
            QTRY_VERIFY_WITH_TIMEOUT(server.sent() >= 0, 20000);
            QVERIFY2(server.sent() <= sentAtMost, qPrintable(QString::number(server.sent())));
        }
        QVERIFY(documentShows(w, typed));
        // Sent once: the server has had every event of this print.
        QVERIFY(answersPing(w));
        QCOMPARE(server.jobs(), jobs);
    }

    // While a print is drawn and sent the window repaints and answers the
    // window manager; a second click on Print through the X server waits
    // for the first and prints once more; a press from elsewhere meanwhile
    // is refused.
    void printLeavesTheWindowAnswering()
    {
        IppServer server(QStringLiteral("slow"));
        QVERIFY(server.port() > 0);
        PrintServer here(server.address());
        frmNote &w = loadEditor();
        QTRY_COMPARE(server.printerLists(), 1);
        QTest::keyClicks(w.txtEntry, QStringLiteral("nefer"));
        const QPoint print = w.cmdPrint->mapTo(&w, w.cmdPrint->rect().center());

        int answered = 0, pings = 0;
        bool pressed = false;
        QProcess ping, click;
        QObject::connect(&ping, &QProcess::finished, [&](int code) {
            if (code == 0 && w.mousePointer() == MousePointer::Hourglass)
                ++answered;
        });
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (w.mousePointer() != MousePointer::Hourglass)
                return;
            if (!pressed) {
                pressed = true;
                w.cmdPrint->click(); // as an assistive technology presses it
                click.start(QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QStringLiteral("--window"),
                             QString::number(w.winId()), QString::number(print.x()),
                             QString::number(print.y()), QStringLiteral("click"),
                             QStringLiteral("1")});
            }
            if (ping.state() == QProcess::NotRunning && pings < 20) {
                ++pings;
                ping.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wm_ping"),
                           {QString::number(w.winId())});
            }
        });
        watch.start();
        QList<SeenBox> boxes = clickPrint(w);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QVERIFY2(answered > 0, "the window did not answer while it printed");
        QVERIFY(pressed);
        // The click through the X server: one print more, then nothing.
        QTRY_COMPARE_WITH_TIMEOUT(click.state(), QProcess::NotRunning, 20000);
        QCOMPARE(click.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(server.jobs(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w.mousePointer(), MousePointer::Default, 20000);
        watch.stop();
        QTRY_VERIFY(ping.state() == QProcess::NotRunning);
        QVERIFY(answersPing(w));
        QCOMPARE(server.jobs(), 2);
    }

    // The close box while a note prints: the editor stays until the print
    // is done, then goes as Exit makes it go, and the job is sent once.
    void closingDuringAPrintWaitsForIt()
    {
        IppServer server(QStringLiteral("slow"));
        QVERIFY(server.port() > 0);
        PrintServer here(server.address());
        frmNote &w = loadEditor();
        QTRY_COMPARE(server.printerLists(), 1);
        QTest::keyClicks(w.txtEntry, QStringLiteral("ka"));
        QPointer<frmNote> alive(&w);
        const QString window = QString::number(w.winId());
        const QString tools = QCoreApplication::applicationDirPath();
        bool asked = false, stayed = false, startShown = false;
        QProcess close, ping;
        QObject::connect(&close, &QProcess::finished,
                         [&] { ping.start(tools + QStringLiteral("/wm_ping"), {window}); });
        // Answered: the close message before the ping was handled.
        QObject::connect(&ping, &QProcess::finished, [&](int code) {
            stayed = code == 0 && alive && alive->isVisible() &&
                     alive->mousePointer() == MousePointer::Hourglass;
        });
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!asked && alive && alive->mousePointer() == MousePointer::Hourglass) {
                asked = true;
                close.start(tools + QStringLiteral("/wm_close"), {window});
            }
            // Exit shows the start screen, modal: it is put away at once.
            if (Form *splash = Forms::Loaded("frmSplash"); splash && splash->isVisible()) {
                splash->Hide();
                startShown = true;
            }
        });
        watch.start();
        const QList<SeenBox> boxes = clickPrint(w);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QVERIFY2(stayed, "the editor did not stay while it printed");
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 20000);
        // The start screen comes once the editor has gone; left to come
        // later, it would stand modal over the next test.
        QTRY_VERIFY_WITH_TIMEOUT(startShown, 20000);
        QCOMPARE(server.jobs(), 1);
    }

    // A print system of its own, then stopped (it takes connections and
    // answers nothing) or ended, after the editor found its printer.
    void printSystemThatDoesNotAnswerOrRun_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("description");
        QTest::newRow("daemon stopped with SIGSTOP")
            << true << QStringLiteral("does not answer: nothing came back within 5 seconds.");
        QTest::newRow("daemon not running")
            << false << QStringLiteral("is not running (Host is down).");
    }
    void printSystemThatDoesNotAnswerOrRun()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, description);
        PrivateCups cups;
        QVERIFY(cups.start());
        QVERIFY(cups.addDefaultQueue());
        PrintServer server(cups.socket());
        frmNote &w = loadEditor();
        QVERIFY(w.cmdPrint->isEnabled());
        const QString typed = QStringLiteral("nefer");
        QTest::keyClicks(w.txtEntry, typed);

        QList<SeenBox> boxes;
        {
            std::unique_ptr<Stopped> paused;
            if (stopped) {
                paused = std::make_unique<Stopped>(cups.pid());
                QVERIFY(paused->stopped());
            } else {
                cups.stop();
            }
            // Returns: each request gives up on its own.
            boxes = clickPrint(w);
        }
        const QString text = QStringLiteral("Error Number 1282\r\nThe print system at %1 %2")
                                 .arg(cups.socket(), description);
        QCOMPARE(boxes.size(), 2);
        for (const SeenBox &box : boxes) {
            QCOMPARE(box.text, text);
            QCOMPARE(box.title, QStringLiteral("Whoops!"));
            QCOMPARE(box.icon, int(QMessageBox::Warning));
        }
        QVERIFY(documentShows(w, typed));

        // Nothing reached the queue: with the daemon going again, the next
        // Print is its first job.
        if (!stopped)
            QVERIFY(cups.start());
        QList<SeenBox> later;
        {
            ModalAnswerer answerer;
            QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
            later = answerer.seen();
        }
        QVERIFY2(later.isEmpty(), qPrintable(later.value(0).text));
        const QString first = cups.out() + QStringLiteral("/job_1.pdf");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(first), 30000);
        QCOMPARE(QDir(cups.out()).entryList(QDir::Files), QStringList{QStringLiteral("job_1.pdf")});
        verifyTextOf(first, w);
    }

    // The document's file cannot be made or loses writes: a temporary
    // folder that is full, a file size limit, a folder that is not there.
    void printDocumentThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("glyphs");
        QTest::addColumn<QString>("text");
        QTest::newRow("temporary folder full")
            << QStringLiteral("full") << 20000
            << QStringLiteral("Error Number 1042\r\nThe document for the printer cannot be "
                              "written: No space left on device");
        QTest::newRow("file size limit")
            << QStringLiteral("limit") << 2000
            << QStringLiteral("Error Number 1042\r\nThe document for the printer cannot be "
                              "written: File too large");
        QTest::newRow("temporary folder missing")
            << QStringLiteral("missing") << 20
            << QStringLiteral("Error Number 1042\r\nThe document for the printer cannot be "
                              "created: No such file or directory");
    }
    void printDocumentThatCannotBeWritten()
    {
        QFETCH(QString, failure);
        QFETCH(int, glyphs);
        QFETCH(QString, text);
        if (failure == QLatin1String("full") && smalltmpfs::folder().isEmpty())
            QSKIP(qPrintable(smalltmpfs::whyNot()));
        frmNote &w = loadEditor();
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789,. ");
        QString typed;
        for (int i = 0; i < glyphs; ++i)
            typed += alphabet[(i * 7 + i / 39) % alphabet.size()];
        QTest::keyClicks(w.txtEntry, typed);
        QCOMPARE(w.RchTxt->count(), glyphs);

        const QStringList before = jobFiles();
        QList<SeenBox> boxes;
        {
            QTemporaryDir missing;
            std::unique_ptr<TemporaryFolder> folder;
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == QLatin1String("full"))
                folder = std::make_unique<TemporaryFolder>(smalltmpfs::folder());
            else if (failure == QLatin1String("missing"))
                folder = std::make_unique<TemporaryFolder>(missing.filePath("not-there"));
            else
                limit = std::make_unique<FileSizeLimit>(8 * 1024);
            boxes = clickPrint(w);
            if (failure == QLatin1String("full")) // nothing left behind
                QCOMPARE(
                    QDir(smalltmpfs::folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                    QStringList());
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, text);
        QCOMPARE(boxes.first().title, QStringLiteral("Whoops!"));
        QCOMPARE(boxes.first().icon, int(QMessageBox::Warning));
        QVERIFY(documentShows(w, typed));

        // No broken file went to the queue: the next Print's job is the only
        // new one, and it holds the whole document.
        QList<SeenBox> later;
        const QString job = printJob(w, &later);
        QVERIFY2(later.isEmpty(), qPrintable(later.value(0).text));
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        QStringList arrived = jobFiles();
        for (const QString &f : before)
            arrived.removeOne(f);
        QCOMPARE(arrived, QStringList{QFileInfo(job).fileName()});
        QCOMPARE(w.RchTxt->count(), glyphs);
        verifyTextOf(job, w);
    }

    void longDocumentPrintsOnSeveralPagesInOrder()
    {
        frmNote &w = loadEditor();
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789,. ");
        QString typed;
        for (int i = 0; i < 2000; ++i)
            typed += alphabet[(i * 7 + i / 39) % alphabet.size()];
        QTest::keyClicks(w.txtEntry, typed);
        QCOMPARE(w.RchTxt->count(), 2000);

        QList<SeenBox> boxes;
        const QString job = printJob(w, &boxes);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        const int pages = pdfPages(job);
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));

        // Drawn in the document's order, page after page, each page full but
        // the last; the text too, and no glyph as a picture.
        QVERIFY(drawnImages(job).isEmpty());
        verifyTextOf(job, w);

        QTemporaryDir pngs;
        verifyPagesShow(w, renderedPages(job, pngs.path()), typed);
    }

    // Ten thousand glyphs print small: each sign is kept once, in the
    // font, and placed as often as it appears.
    void tenThousandGlyphsPrintUnderAMegabyte()
    {
        frmNote &w = loadEditor();
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789,. ");
        QString typed;
        for (int i = 0; i < 10000; ++i)
            typed += alphabet[(i * 11 + i / 39) % alphabet.size()];
        QTest::keyClicks(w.txtEntry, typed);
        QCOMPARE(w.RchTxt->count(), 10000);
        QList<SeenBox> boxes;
        const QString job = printJob(w, &boxes);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
        QVERIFY2(!job.isEmpty(), "no print job arrived");
        qInfo("%lld bytes for 10,000 glyphs", QFileInfo(job).size());
        QVERIFY2(QFileInfo(job).size() < 1000 * 1000,
                 qPrintable(QStringLiteral("%1 bytes").arg(QFileInfo(job).size())));
        QVERIFY(drawnImages(job).isEmpty());
        verifyTextOf(job, w);
    }

private:
    QByteArray m_sharedServer;
    PrivateCups m_noQueue;
    PrivateCups m_noDefault;
};

QTEST_MAIN(CommandsTest)
#include "test_commands.moc"
