#include "ui/Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("ESP32 Quillon iGate Config"));
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
