// igate-icon-export: writes the program's icon into a hicolor icon theme tree
// at build time, drawn by the same code as the window's icon:
//   OUTDIR/hicolor/scalable/apps/NAME.svg
//   OUTDIR/hicolor/NxN/apps/NAME.png   for every size the window uses
// Not installed.

#include "app/AppIcon.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

namespace {

const char *const kUsage = "Usage: igate-icon-export OUTDIR NAME\n"
                           "Writes NAME.svg and NAME.png (16 to 256 pixels) into OUTDIR/hicolor.\n";

int Fail(const QString &text)
{
    std::fprintf(stderr, "igate-icon-export: %s\n", qPrintable(text));
    return 1;
}

// An icon name becomes a file name: no folders, no hidden files.
bool IsIconName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\'));
}

QString MakeFolder(const QString &root, const QString &sizeFolder)
{
    const QString folder
        = root + QStringLiteral("/hicolor/") + sizeFolder + QStringLiteral("/apps");
    return QDir().mkpath(folder) ? folder : QString();
}

bool WriteSvg(const QString &path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("iGate Config"));
    svg.setDescription(QStringLiteral("A mast with radio waves on a rounded tile"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    PaintAppIcon(painter, 64);
    return painter.end();
}

bool WritePng(const QString &path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintAppIcon(painter, size);
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (root.isEmpty()) {
        std::fputs("igate-icon-export: the output folder is empty\n", stderr);
        return 2;
    }
    if (!IsIconName(name)) {
        std::fprintf(stderr, "igate-icon-export: \"%s\" is not an icon name\n", argv[2]);
        return 2;
    }

    const QString svgFolder = MakeFolder(root, QStringLiteral("scalable"));
    if (svgFolder.isEmpty())
        return Fail(QStringLiteral("cannot create folders under %1").arg(root));
    if (!WriteSvg(svgFolder + QLatin1Char('/') + name + QStringLiteral(".svg")))
        return Fail(QStringLiteral("cannot write %1/%2.svg").arg(svgFolder, name));

    for (const int size : kAppIconSizes) {
        const QString folder = MakeFolder(root, QStringLiteral("%1x%1").arg(size));
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (folder.isEmpty() || !WritePng(path, size))
            return Fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
