#include "app/AppIcon.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

// The icon files installed for the desktop (drawn at build time into
// IGATE_ICON_ROOT by igate-icon-export) against the window's own icon, and the
// exporter's handling of bad arguments.
class AppIconTest : public QObject
{
    Q_OBJECT

private slots:
    void pngIsTheWindowIcon_data();
    void pngIsTheWindowIcon();
    void offersTheUsualSizes();
    void svgDrawsTheSameIcon_data();
    void svgDrawsTheSameIcon();
    void exporterRefusesBadArguments_data();
    void exporterRefusesBadArguments();
};

namespace {

const QString kIconName = QStringLiteral("org.example.IgateConfig");

QString InstalledIcon(const QString &sizeFolder, const QString &extension)
{
    return QStringLiteral(IGATE_ICON_ROOT "/hicolor/%1/apps/%2.%3")
        .arg(sizeFolder, kIconName, extension);
}

bool Near(QRgb a, QRgb b)
{
    const int tolerance = 24; // anti-aliasing differs slightly between renderers
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAbs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

QString Describe(QRgb pixel)
{
    return QStringLiteral("#%1 alpha %2")
        .arg(pixel & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(qAlpha(pixel));
}

} // namespace

void AppIconTest::pngIsTheWindowIcon_data()
{
    QTest::addColumn<int>("size");
    for (const int size : kWindowIconSizes)
        QTest::addRow("%dx%d", size, size) << size;
}

void AppIconTest::pngIsTheWindowIcon()
{
    QFETCH(int, size);
    const QString sizeFolder = QStringLiteral("%1x%1").arg(size);
    const QImage installed(InstalledIcon(sizeFolder, QStringLiteral("png")));
    QVERIFY2(!installed.isNull(), qPrintable(InstalledIcon(sizeFolder, QStringLiteral("png"))));
    QCOMPARE(installed.size(), QSize(size, size));

    const QImage window = AppIcon().pixmap(QSize(size, size)).toImage();
    QCOMPARE(window.size(), QSize(size, size));
    QCOMPARE(installed.convertToFormat(QImage::Format_ARGB32),
             window.convertToFormat(QImage::Format_ARGB32));
}

// The window system sets the window icon from these sizes, one pixmap each:
// every installed size but the largest.
void AppIconTest::offersTheUsualSizes()
{
    const QIcon icon = AppIcon();
    QVERIFY(!icon.isNull());
    QList<QSize> usual;
    for (const int size : kAppIconSizes) {
        if (size < 256)
            usual << QSize(size, size);
    }
    QCOMPARE(icon.availableSizes(), usual);
    QCOMPARE(icon.availableSizes(QIcon::Disabled), QList<QSize>());
    QCOMPARE(icon.availableSizes(QIcon::Normal, QIcon::On), QList<QSize>());
    QCOMPARE(QIcon(icon).availableSizes(), usual); // a copy shares the engine
}

// Points on the icon's 64 x 64 drawing grid, well inside one colour each.
void AppIconTest::svgDrawsTheSameIcon_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    const QColor tile(0x1f, 0x5f, 0x8b);
    const QColor orange(0xf5, 0xa6, 0x23);
    QTest::newRow("corner outside the tile") << QPoint(0, 0) << QColor(Qt::transparent);
    QTest::newRow("below the tile") << QPoint(32, 63) << QColor(Qt::transparent);
    QTest::newRow("tile, lower left") << QPoint(8, 40) << tile;
    QTest::newRow("tile, between the right waves") << QPoint(48, 24) << tile;
    QTest::newRow("mast") << QPoint(32, 45) << QColor(Qt::white);
    QTest::newRow("tip of the mast") << QPoint(32, 24) << orange;
    QTest::newRow("inner wave, right") << QPoint(44, 24) << orange;
    QTest::newRow("outer wave, left") << QPoint(11, 24) << orange;
}

void AppIconTest::svgDrawsTheSameIcon()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);

    const int size = 256;
    const int scale = size / 64;
    QSvgRenderer svg(InstalledIcon(QStringLiteral("scalable"), QStringLiteral("svg")));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox(), QRect(0, 0, 64, 64));
    QImage rendered(size, size, QImage::Format_ARGB32);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    svg.render(&painter);
    painter.end();

    const QImage png(InstalledIcon(QStringLiteral("256x256"), QStringLiteral("png")));
    QVERIFY(!png.isNull());
    const QPoint pixel = point * scale;
    const QRgb expected = colour.rgba();
    const QRgb fromSvg = rendered.pixel(pixel);
    const QRgb fromPng = png.pixel(pixel);
    QVERIFY2(Near(fromSvg, expected), qPrintable(QStringLiteral("SVG: ") + Describe(fromSvg)
                                                 + QStringLiteral(", want ") + Describe(expected)));
    QVERIFY2(Near(fromPng, expected), qPrintable(QStringLiteral("PNG: ") + Describe(fromPng)
                                                 + QStringLiteral(", want ") + Describe(expected)));
}

void AppIconTest::exporterRefusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments"); // "OUT" is a fresh empty folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("no arguments") << QStringList() << 2 << "Usage: igate-icon-export OUTDIR NAME";
    QTest::newRow("folder only") << QStringList{"OUT"} << 2 << "Usage:";
    QTest::newRow("one too many") << QStringList{"OUT", "icon", "48"} << 2 << "Usage:";
    QTest::newRow("empty folder name")
        << QStringList{"", "icon"} << 2 << "the output folder is empty";
    QTest::newRow("empty icon name") << QStringList{"OUT", ""} << 2 << "\"\" is not an icon name";
    QTest::newRow("icon name with a folder")
        << QStringList{"OUT", "apps/icon"} << 2 << "\"apps/icon\" is not an icon name";
    QTest::newRow("icon name climbing out")
        << QStringList{"OUT", "../../escaped"} << 2 << "\"../../escaped\" is not an icon name";
    QTest::newRow("icon name with a backslash")
        << QStringList{"OUT", "a\\b"} << 2 << "\"a\\b\" is not an icon name";
    QTest::newRow("hidden icon name")
        << QStringList{"OUT", ".icon"} << 2 << "\".icon\" is not an icon name";
    QTest::newRow("folder inside a file")
        << QStringList{"OUT/file", "icon"} << 1 << "cannot create folders under";
}

void AppIconTest::exporterRefusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    QTemporaryDir out;
    QVERIFY(out.isValid());
    QFile file(out.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("OUT"), out.path());

    QProcess exporter;
    exporter.start(QStringLiteral(IGATE_ICON_EXPORT), arguments);
    QVERIFY(exporter.waitForFinished(10000));
    QCOMPARE(exporter.exitStatus(), QProcess::NormalExit);
    QCOMPARE(exporter.exitCode(), exitCode);
    const QString errors = QString::fromLocal8Bit(exporter.readAllStandardError());
    QVERIFY2(errors.contains(message), qPrintable(errors));

    // Nothing was written: the folder holds the one file it was given.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("file")});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

QTEST_MAIN(AppIconTest)
#include "test_app_icon.moc"
