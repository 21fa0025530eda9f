// igate-aprs-sim: a small APRS-IS server on the loopback addresses, for the
// tests and for trying "igate-config aprs-test" by hand without the Internet.

#include "igate/Version.h"
#include "tools/AprsIsSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("igate-aprs-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(IGATE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A small APRS-IS server on 127.0.0.1 and ::1 for trying igate-config aprs-test.\n"
        "It answers \"verified\" when the passcode belongs to the login's callsign."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port({"p", "port"}, "Port to listen on (default: a free one).", "PORT",
                                  "0");
    const QCommandLineOption rate("rate", "Packets a minute after the login (default 120).", "N",
                                  "120");
    const QCommandLineOption noBanner("no-banner", "Send no banner.");
    const QCommandLineOption noAnswer("no-logresp", "Never answer the login.");
    const QCommandLineOption close("close-after-login", "Close as soon as the login is in.");
    const QCommandLineOption garbage("garbage",
                                     "Send lines that are neither comments nor packets.");
    const QCommandLineOption longLines("long-lines", "Send a line of 2000 bytes.");
    const QCommandLineOption notUtf8("not-utf8", "Send lines with bytes that are not UTF-8.");
    const QCommandLineOption trickle("trickle", "Send one byte every MS milliseconds.", "MS", "0");
    parser.addOptions(
        {port, rate, noBanner, noAnswer, close, garbage, longLines, notUtf8, trickle});
    parser.process(app);

    igate::sim::AprsIsSimBehaviour behaviour;
    bool ok = true;
    bool allOk = true;
    const auto number = [&](const QCommandLineOption &option, int max) {
        const int value = parser.value(option).toInt(&ok);
        allOk = allOk && ok && value >= 0 && value <= max;
        return value;
    };
    const int listenPort = number(port, 65535);
    behaviour.packetsPerMinute = number(rate, 60000);
    behaviour.trickleMs = number(trickle, 60000);
    if (!allOk) {
        std::fprintf(stderr, "igate-aprs-sim: --port, --rate and --trickle take numbers\n");
        return 2;
    }
    behaviour.banner = !parser.isSet(noBanner);
    behaviour.answerLogin = !parser.isSet(noAnswer);
    behaviour.closeAfterLogin = parser.isSet(close);
    if (parser.isSet(garbage))
        behaviour.afterAnswer += igate::sim::GarbageLines();
    if (parser.isSet(longLines))
        behaviour.afterAnswer += igate::sim::LongLine();
    if (parser.isSet(notUtf8))
        behaviour.afterAnswer += igate::sim::NotUtf8Lines();

    igate::sim::AprsIsSim sim(behaviour);
    if (!sim.listen(static_cast<quint16>(listenPort))) {
        std::fprintf(stderr, "igate-aprs-sim: cannot listen: %s\n", qUtf8Printable(sim.error()));
        return 1;
    }
    std::printf("APRS-IS test server on 127.0.0.1%s port %u\n", sim.hasIpv6() ? " and ::1" : "",
                static_cast<unsigned>(sim.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
