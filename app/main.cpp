#include "ui/Main.h"
#include "app/Startup.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    PrepareApplication();
    QApplication app(argc, argv);
    SetUpApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Start with NAME in the Serial: box."),
                                        QStringLiteral("NAME"));
    parser.addOption(portOption);
    parser.process(app);

    TForm1 Form1;
    Form1.show();
    StartWindowPort(Form1, parser.isSet(portOption)
                               ? std::optional<QString>(parser.value(portOption))
                               : std::nullopt);
    return QApplication::exec();
}
