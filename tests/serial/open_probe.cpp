// Opens a device with SerialLine from a separate process and reports the
// outcome in the exit status: 0 opened, 1 refused, 2 bad use. With --hold it
// keeps the port open until its standard input closes.

#include "serial/SerialLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    igate::SerialLine line;
    line.setDevice(argv[argc - 1]);
    if (!line.open())
        return 1;
    if (argc > 2 && std::strcmp(argv[1], "--hold") == 0) {
        std::puts("open");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    return 0;
}
