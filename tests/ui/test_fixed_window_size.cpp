// The window keeps its one size, whatever the window system asks: the policy
// each platform gets, and maximize, full-screen and resize requests undone.
// Runs headless in the suite; tests/wayland/window_states.sh runs it again on
// weston, where the compositor itself imposes the sizes.

#include "ui/FixedWindowSize.h"
#include "ui/Main.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

constexpr QSize kSize(303, 340);

using Policy = FixedWindowSize::Policy;

// The window states the window system reported for a native window, as
// opposed to the program's own requests.
class SystemStates : public QObject
{
public:
    explicit SystemStates(QWindow &window)
        : window_(window)
    {
        window.installEventFilter(this);
    }
    // The system imposed one of states, then took the window back to normal.
    bool imposedThenNormal(Qt::WindowStates states) const
    {
        const qsizetype imposed = seen_.indexOf(states);
        return imposed >= 0 && seen_.indexOf(Qt::WindowNoState, imposed + 1) > imposed;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            seen_.append(window_.windowStates() & ~Qt::WindowActive);
        return false;
    }

private:
    QWindow &window_;
    QList<Qt::WindowStates> seen_;
};

using Request = std::function<void(QWidget &)>;

// Size hints alone cannot hold a window on Wayland: a compositor ends a
// program whose maximized window keeps another size.
bool HoldsHere(Policy policy)
{
    return policy == Policy::TakeAndUndo
           || FixedWindowSize::PolicyFor(QGuiApplication::platformName()) == Policy::SizeHints;
}

} // namespace

Q_DECLARE_METATYPE(Policy)
Q_DECLARE_METATYPE(Request)

class FixedWindowSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void policyFollowsThePlatform_data();
    void policyFollowsThePlatform();
    void constraints_data();
    void constraints();
    void imposedStateIsUndone_data();
    void imposedStateIsUndone();
    void imposedSizeIsUndone();
    void minimizedIsLeftAlone();
};

void FixedWindowSizeTest::policyFollowsThePlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<Policy>("policy");

    QTest::newRow("Wayland") << "wayland" << Policy::TakeAndUndo;
    QTest::newRow("Wayland with EGL") << "wayland-egl" << Policy::TakeAndUndo;
    QTest::newRow("X11") << "xcb" << Policy::SizeHints;
    QTest::newRow("headless") << "offscreen" << Policy::SizeHints;
    QTest::newRow("Windows") << "windows" << Policy::SizeHints;
    QTest::newRow("macOS") << "cocoa" << Policy::SizeHints;
    QTest::newRow("none") << "" << Policy::SizeHints;
}

void FixedWindowSizeTest::policyFollowsThePlatform()
{
    QFETCH(QString, platform);
    QFETCH(Policy, policy);
    QCOMPARE(FixedWindowSize::PolicyFor(platform), policy);
}

// Size hints promise one size; on Wayland the window promises only its
// minimum, since a compositor's maximized size must be taken.
void FixedWindowSizeTest::constraints_data()
{
    QTest::addColumn<Policy>("policy");
    QTest::addColumn<QSize>("maximum");

    QTest::newRow("size hints") << Policy::SizeHints << kSize;
    QTest::newRow("take and undo")
        << Policy::TakeAndUndo << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void FixedWindowSizeTest::constraints()
{
    QFETCH(Policy, policy);
    QFETCH(QSize, maximum);

    QWidget window;
    window.resize(687, 348); // the design's own size, as the main window starts
    new FixedWindowSize(window, kSize, policy);
    QCOMPARE(window.size(), kSize);
    QCOMPARE(window.minimumSize(), kSize);
    QCOMPARE(window.maximumSize(), maximum);
}

// Requests as they come: the title bar's maximize button (Qt's own on
// Wayland) sets the native window's states; a window manager's maximize or
// full screen arrive the same way from the system.
void FixedWindowSizeTest::imposedStateIsUndone_data()
{
    QTest::addColumn<Policy>("policy");
    QTest::addColumn<Request>("request");
    QTest::addColumn<int>("imposed"); // Qt::WindowStates

    const Request titleBarMaximize = [](QWidget &window) {
        QWindow *native = window.windowHandle();
        native->setWindowStates(native->windowStates() ^ Qt::WindowMaximized);
    };
    const Request maximize = [](QWidget &window) {
        window.showMaximized();
    };
    const Request fullScreen = [](QWidget &window) {
        window.showFullScreen();
    };
    const Request nativeFullScreen = [](QWidget &window) {
        window.windowHandle()->setWindowStates(Qt::WindowFullScreen);
    };

    for (const Policy policy : {Policy::SizeHints, Policy::TakeAndUndo}) {
        const char *name = policy == Policy::SizeHints ? "size hints" : "take and undo";
        QTest::addRow("%s: title bar maximize", name)
            << policy << titleBarMaximize << int(Qt::WindowMaximized);
        QTest::addRow("%s: maximize", name) << policy << maximize << int(Qt::WindowMaximized);
        QTest::addRow("%s: full screen", name) << policy << fullScreen << int(Qt::WindowFullScreen);
        QTest::addRow("%s: native full screen", name)
            << policy << nativeFullScreen << int(Qt::WindowFullScreen);
    }
}

// The main window itself where the policy is this platform's (on weston: the
// compositor's own maximize and full screen), else a plain window with the
// policy. The system reports the imposed state and then the normal one; the
// size comes back.
void FixedWindowSizeTest::imposedStateIsUndone()
{
    QFETCH(Policy, policy);
    QFETCH(Request, request);
    QFETCH(int, imposed);

    if (!HoldsHere(policy))
        QSKIP("size hints alone do not hold a window here");
    std::unique_ptr<QWidget> window;
    if (policy == FixedWindowSize::PolicyFor(QGuiApplication::platformName())) {
        window = std::make_unique<TForm1>();
    } else {
        window = std::make_unique<QWidget>();
        new FixedWindowSize(*window, kSize, policy);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->size(), kSize);
    const QPoint placed = window->pos();
    const SystemStates states(*window->windowHandle());

    request(*window);

    QTRY_VERIFY(states.imposedThenNormal(Qt::WindowStates(imposed)));
    QTRY_COMPARE(window->size(), kSize);
    QCOMPARE(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QVERIFY(window->isVisible());
    // Back in its place too (a Wayland client is not told where it is).
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QCOMPARE(window->pos(), placed);
}

// A size the system imposes in the normal state (a drag on the frame, a
// tiling layout) is undone; a program's own resize is refused at once.
void FixedWindowSizeTest::imposedSizeIsUndone()
{
    for (const Policy policy : {Policy::SizeHints, Policy::TakeAndUndo}) {
        if (!HoldsHere(policy))
            continue;
        QWidget window;
        new FixedWindowSize(window, kSize, policy);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.windowHandle()->resize(500, 420);
        QTRY_COMPARE(window.size(), kSize);
        window.resize(40, 40);
        QTRY_COMPARE(window.size(), kSize);
    }
}

void FixedWindowSizeTest::minimizedIsLeftAlone()
{
    if (FixedWindowSize::PolicyFor(QGuiApplication::platformName()) == Policy::TakeAndUndo)
        QSKIP("a Wayland compositor does not tell a window that it is minimized");
    QWidget window;
    new FixedWindowSize(window, kSize, Policy::TakeAndUndo);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    QCoreApplication::processEvents(); // a queued undo would run here
    QCoreApplication::processEvents();
    QVERIFY(window.windowState() & Qt::WindowMinimized);
}

QTEST_MAIN(FixedWindowSizeTest)
#include "test_fixed_window_size.moc"
