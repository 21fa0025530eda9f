#include "ui/Main.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareApplication();
    QApplication app(argc, argv);
    SetUpApplication();

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
