#include "protocol/ConfigRecord.h"
#include "ui/AfterFirstPaint.h"
#include "ui/FieldEdit.h"
#include "ui/FieldHints.h"
#include "ui/Main.h"

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QPalette>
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
    void warningMarkIsInTheFirstFrameInTheHintColour();
};

namespace {

QImage ImageOf(const QIcon &icon, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colour of the mark's fully opaque pixels, which must all be one; an
// invalid colour when there are none or they differ.
QColor OpaqueColourOf(const QImage &image)
{
    QColor found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 255)
                continue;
            const QColor colour = QColor::fromRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
            if (found.isValid() && found != colour)
                return {};
            found = colour;
        }
    }
    return found;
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

// The passcode hint of the design's values is whole in the first frame: its
// colours, tooltip and mark, the mark drawn in the hint's own text colour (so
// a dark theme gets a light mark); a hint that appears later shows its mark at
// once, and a mended box is blank again with the room kept.
void FirstFrameTest::warningMarkIsInTheFirstFrameInTheHintColour()
{
    TForm1 form;
    FieldHints *hints = form.fieldHints();
    QAction *mark = hints->markAction(igate::AprsPasscode);
    QVERIFY(mark);
    const QString hint = hints->hint(igate::AprsPasscode);
    QVERIFY(!hint.isEmpty());
    QCOMPARE(form.fieldEdit(igate::AprsPasscode)->toolTip(), hint);
    const auto hintText = [&](std::size_t field) {
        return form.fieldEdit(field)->palette().color(QPalette::Active, QPalette::Text);
    };
    QCOMPARE(OpaqueColourOf(ImageOf(mark->icon())), hintText(igate::AprsPasscode));
    QCOMPARE(OpaqueColourOf(ImageOf(mark->icon(), QIcon::Disabled)), hintText(igate::AprsPasscode));
    // Sharp on a double-density screen too: drawn at 32 pixels there, not enlarged.
    const QPixmap dense = mark->icon().pixmap(QSize(16, 16), 2.0);
    QCOMPARE(dense.size(), QSize(32, 32));
    QCOMPARE(OpaqueColourOf(dense.toImage().convertToFormat(QImage::Format_ARGB32)),
             hintText(igate::AprsPasscode));

    QAction *portMark = hints->markAction(igate::AprsServerPort);
    QVERIFY(IsBlank(ImageOf(portMark->icon())));
    form.setConfigText(igate::AprsServerPort, "80");
    QVERIFY(!hints->hint(igate::AprsServerPort).isEmpty());
    QCOMPARE(OpaqueColourOf(ImageOf(portMark->icon())), hintText(igate::AprsServerPort));
    // Mended: blank again, the room kept.
    form.setConfigText(igate::AprsServerPort, "14580");
    QVERIFY(IsBlank(ImageOf(portMark->icon())));

    const QColor lightMark = hintText(igate::AprsPasscode);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    form.setPalette(dark);
    QTRY_VERIFY(hintText(igate::AprsPasscode) != lightMark);
    QCOMPARE(OpaqueColourOf(ImageOf(mark->icon())), hintText(igate::AprsPasscode));
}

QTEST_MAIN(FirstFrameTest)
#include "test_first_frame.moc"
