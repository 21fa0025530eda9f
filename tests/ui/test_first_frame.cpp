#include "protocol/ConfigRecord.h"
#include "ui/AfterFirstPaint.h"
#include "ui/FieldEdit.h"
#include "ui/FieldHints.h"
#include "ui/Main.h"

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

// What the window leaves out of its first frame, and that it comes right after.
class FirstFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void afterFirstPaint_data();
    void afterFirstPaint();
    void warningMarkFollowsTheFirstFrame();
};

namespace {

QImage ImageOf(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

bool IsBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

void FirstFrameTest::afterFirstPaint_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("contextGone");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("runs");

    QTest::newRow("shown: once, after the paint") << true << false << false << 1;
    QTest::newRow("never shown: never") << false << false << false << 0;
    QTest::newRow("context gone first: never") << true << true << false << 0;
    QTest::newRow("an exception stays inside") << true << false << true << 1;
}

void FirstFrameTest::afterFirstPaint()
{
    QFETCH(bool, shown);
    QFETCH(bool, contextGone);
    QFETCH(bool, throws);
    QFETCH(int, runs);

    QWidget window;
    window.resize(120, 80);
    auto context = std::make_unique<QObject>();
    const PaintCount counter(window);
    int ran = 0;
    int paintsBefore = 0;
    AfterFirstPaint(window, *context, [&] {
        ++ran;
        paintsBefore = counter.paints;
        if (throws)
            throw std::runtime_error("from the queued step");
    });
    if (contextGone)
        context.reset();
    if (shown) {
        window.show();
        QCOMPARE(ran, 0); // not before the window has been painted
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QTest::qWait(50);
    // Later paints run it no more.
    window.update();
    QTest::qWait(50);
    QCOMPARE(ran, runs);
    if (runs)
        QCOMPARE(paintsBefore, 1);
}

// The passcode hint of the design's values is there before the first frame
// (colours, tooltip); the warning icon comes once the frame is on screen, and
// a hint that appears later shows it at once.
void FirstFrameTest::warningMarkFollowsTheFirstFrame()
{
    TForm1 form;
    FieldHints *hints = form.fieldHints();
    QAction *mark = hints->markAction(igate::AprsPasscode);
    QVERIFY(mark);
    const QString hint = hints->hint(igate::AprsPasscode);
    QVERIFY(!hint.isEmpty());
    QCOMPARE(form.fieldEdit(igate::AprsPasscode)->toolTip(), hint);
    QVERIFY(IsBlank(ImageOf(mark->icon())));

    const QImage warning = ImageOf(form.style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr,
                                                              form.fieldEdit(igate::AprsPasscode)));
    QVERIFY(!IsBlank(warning));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(ImageOf(mark->icon()), warning);

    QAction *portMark = hints->markAction(igate::AprsServerPort);
    QVERIFY(IsBlank(ImageOf(portMark->icon())));
    form.setConfigText(igate::AprsServerPort, "80");
    QVERIFY(!hints->hint(igate::AprsServerPort).isEmpty());
    QCOMPARE(ImageOf(portMark->icon()), warning);
    // Mended: blank again, the room kept.
    form.setConfigText(igate::AprsServerPort, "14580");
    QVERIFY(IsBlank(ImageOf(portMark->icon())));
}

QTEST_MAIN(FirstFrameTest)
#include "test_first_frame.moc"
