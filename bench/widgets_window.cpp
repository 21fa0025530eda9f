// The yardstick igate-config's start-up is held to: a window with the main
// window's 25 widgets (13 labels, 9 edit boxes, the arrows, 2 buttons) at
// their places, in their fonts and colours, with their texts, and nothing
// else: no hints, no show/hide or warning icons, no accessibility or theme
// handlers, no translations, no window icon, no port list, no settings.
// Started the same way as the other probes; it quits once it has been painted.
// What igate-config needs beyond this, it should pay for only when it is used.

#include "bench/FirstPaint.h"
#include "protocol/FieldRules.h"
#include "ui/AppTitle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

QFont BoldFont(const QString &family, int pixelSize, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

void SetTextColor(QWidget *widget, QRgb color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(color));
    widget->setPalette(palette);
}

// A label at its place, as wide as its text needs.
QLabel *AddLabel(QWidget *window, const QRect &rect, const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text), window);
    label->setGeometry(rect);
    return label;
}

void FitToText(QLabel *label)
{
    label->resize(qMax(label->width(), label->sizeHint().width()), label->height());
}

QLineEdit *AddEdit(QWidget *window, const QRect &rect, const char *text)
{
    auto *edit = new QLineEdit(QString::fromUtf8(text), window);
    edit->setGeometry(rect);
    return edit;
}

const char *CaptionOf(igate::ConfigField field)
{
    return igate::RuleOf(field).caption;
}

const char *DefaultOf(igate::ConfigField field)
{
    return igate::RuleOf(field).defaultText;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(kApplicationTitle));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setFixedSize(303, 340);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    window.setFont(font);

    QLabel *title = AddLabel(&window, {64, 8, 187, 24}, "ESP32 APRS iGate");
    title->setFont(BoldFont(QStringLiteral("Arial"), 21, false));
    const std::pair<QRect, const char *> captions[] = {
        {{8, 40, 50, 15}, CaptionOf(igate::WifiSsid)},
        {{160, 40, 77, 15}, CaptionOf(igate::WifiPassword)},
        {{8, 88, 80, 15}, CaptionOf(igate::AprsServer)},
        {{160, 88, 105, 15}, CaptionOf(igate::AprsServerPort)},
        {{8, 136, 78, 15}, CaptionOf(igate::AprsLogin)},
        {{160, 136, 98, 15}, CaptionOf(igate::AprsPasscode)},
        {{60, 184, 191, 19}, "iGate Internet > RF Filters"},
        {{8, 208, 134, 15}, CaptionOf(igate::AprsFilter)},
        {{8, 256, 143, 15}, CaptionOf(igate::MaxPacketsPerMinute)},
        {{8, 280, 31, 15}, "Serial:"},
    };
    QList<QLabel *> labels{title};
    for (const auto &[rect, text] : captions)
        labels << AddLabel(&window, rect, text);
    labels.at(7)->setFont(BoldFont(QStringLiteral("Arial"), 16, false));
    for (QLabel *label : labels)
        FitToText(label);

    QLabel *link = AddLabel(&window, {-16, 320, 315, 18}, "WWW.EXAMPLE.ORG");
    link->setFont(BoldFont(QStringLiteral("Arial Black"), 13, true));
    link->setAlignment(Qt::AlignCenter);
    SetTextColor(link, 0x0000FF);
    QLabel *reading = AddLabel(&window, {224, 280, 64, 13}, "reading");
    QFont courier = BoldFont(QStringLiteral("Courier"), 13, true);
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    reading->setFont(courier);
    SetTextColor(reading, 0xFF0000);
    reading->hide();

    QLineEdit *first = AddEdit(&window, {8, 56, 136, 23}, DefaultOf(igate::WifiSsid));
    AddEdit(&window, {160, 56, 136, 23}, DefaultOf(igate::WifiPassword))
        ->setEchoMode(QLineEdit::Password);
    AddEdit(&window, {8, 104, 136, 23}, DefaultOf(igate::AprsServer));
    AddEdit(&window, {160, 104, 136, 23}, DefaultOf(igate::AprsServerPort));
    AddEdit(&window, {8, 152, 136, 23}, DefaultOf(igate::AprsLogin));
    AddEdit(&window, {160, 152, 136, 23}, DefaultOf(igate::AprsPasscode))
        ->setEchoMode(QLineEdit::Password);
    AddEdit(&window, {8, 224, 288, 23}, DefaultOf(igate::AprsFilter));
    AddEdit(&window, {168, 253, 32, 23}, DefaultOf(igate::MaxPacketsPerMinute))->setReadOnly(true);
    AddEdit(&window, {8, 296, 106, 23}, "COM1");

    // The arrows beside the packet count: two arrow buttons in one widget.
    auto *arrows = new QWidget(&window);
    arrows->setGeometry(200, 253, 17, 23);
    for (const auto &[arrow, top, height] :
         {std::tuple{Qt::UpArrow, 0, 11}, std::tuple{Qt::DownArrow, 11, 12}}) {
        auto *button = new QToolButton(arrows);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(0, top, 17, height);
    }

    (new QPushButton(QStringLiteral("Write Config"), &window))->setGeometry(120, 294, 83, 25);
    (new QPushButton(QStringLiteral("Read Config"), &window))->setGeometry(213, 294, 83, 25);

    first->setFocus();
    new FirstPaint(&window);
    window.show();
    return QApplication::exec();
}
