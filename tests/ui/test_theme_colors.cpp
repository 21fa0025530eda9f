// Readable colours for the footer link, the reading indicator and the hint
// marks on light and dark windows.

#include "ui/ThemeColors.h"

#include <QPalette>
#include <QTest>

class ThemeColorsTest : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatio_data();
    void contrastRatio();
    void readableOnEveryWindow_data();
    void readableOnEveryWindow();
};

void ThemeColorsTest::contrastRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");

    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.00;
    QTest::newRow("blue on dark grey") << QColor(Qt::blue) << QColor(0x2d, 0x2d, 0x2d) << 1.60;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
}

void ThemeColorsTest::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);

    QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(a, b))));
}

void ThemeColorsTest::readableOnEveryWindow_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<bool>("dark");

    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::white) << false;
    QTest::newRow("Fusion light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::white) << false;
    QTest::newRow("GNOME light") << QColor(0xf6, 0xf5, 0xf4) << QColor(Qt::white) << false;
    QTest::newRow("mid grey") << QColor(0xa0, 0xa0, 0xa0) << QColor(0xc0, 0xc0, 0xc0) << false;
    QTest::newRow("Breeze dark") << QColor(0x2a, 0x2e, 0x32) << QColor(0x1b, 0x1e, 0x20) << true;
    QTest::newRow("qt6ct dark") << QColor(0x35, 0x35, 0x35) << QColor(0x2a, 0x2a, 0x2a) << true;
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::black) << true;
    QTest::newRow("dark blue") << QColor(0x10, 0x18, 0x40) << QColor(0x08, 0x0c, 0x30) << true;
}

void ThemeColorsTest::readableOnEveryWindow()
{
    QFETCH(QColor, window);
    QFETCH(QColor, base);
    QFETCH(bool, dark);

    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, base);
    QCOMPARE(IsDarkPalette(palette), dark);

    const QColor link = ReadableOn(QColor(Qt::blue), window);
    const QColor indicator = ReadableOn(QColor(Qt::red), window);
    QVERIFY(ContrastRatio(link, window) >= kReadableContrast);
    QVERIFY(ContrastRatio(indicator, window) >= kReadableContrast);
    // Still the design's hues: blue stays blue, red stays red.
    QCOMPARE(link.blue() > link.red() && link.blue() > link.green(), true);
    QCOMPARE(indicator.red() > indicator.blue() && indicator.red() > indicator.green(), true);
    if (!dark) {
        QVERIFY(window.lightness() < 200 || link == QColor(Qt::blue)); // as designed on white
        QVERIFY(indicator.lightness() <= QColor(Qt::red).lightness()); // darker, never lighter
    } else {
        QVERIFY(link.lightness() > QColor(Qt::blue).lightness()); // a lighter tint
        QVERIFY(indicator.lightness() >= QColor(Qt::red).lightness());
    }

    const HintColors hint = HintColorsFor(palette);
    QVERIFY(ContrastRatio(hint.text, hint.base) >= kReadableContrast);
    QVERIFY(hint.base != base); // the mark shows in an empty box too
}

QTEST_MAIN(ThemeColorsTest)
#include "test_theme_colors.moc"
