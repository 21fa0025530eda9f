// The yardstick igate-config's start-up is held to: a window with the main
// window's 25 widgets (13 labels, 9 edit boxes, the arrows, 2 buttons) at
// their places, in their fonts and colours, with their texts, and nothing
// else: no hints, no show/hide or warning icons, no accessibility or theme
// handlers, no translations, no window icon, no port list, no settings.
// Started the same way as the other probes; it quits once it has been painted.
// What igate-config needs beyond this, it should pay for only when it is used.

#include "bench/FirstPaint.h"
#include "protocol/FieldRules.h"
#include "util/AppTitle.h"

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

QRect Place(const igate::DesignRect &rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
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
    QLabel *heading = AddLabel(&window, {60, 184, 191, 19}, "iGate Internet > RF Filters");
    heading->setFont(BoldFont(QStringLiteral("Arial"), 16, false));
    QLabel *serial = AddLabel(&window, {8, 280, 31, 15}, "Serial:");
    for (QLabel *label : {title, heading, serial})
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

    QLineEdit *first = nullptr;
    for (const igate::ConfigField field : igate::kShownOrder) {
        const igate::FieldRule &rule = igate::RuleOf(field);
        FitToText(AddLabel(&window, Place(rule.design.captionRect), rule.caption));
        QLineEdit *edit = AddEdit(&window, Place(rule.design.boxRect), rule.defaultText);
        if (rule.secret)
            edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(rule.typingLimit == 0);
        if (!first)
            first = edit;
    }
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
