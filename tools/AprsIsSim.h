#pragma once

// A small APRS-IS server for tests and tries by hand, on the loopback
// addresses only (127.0.0.1 and ::1, one port): it sends its banner, answers
// the login line with "verified" when the passcode belongs to the login's
// callsign and "unverified" otherwise, then sends made-up packets at a set
// rate and a keep-alive comment now and then. Its faults on demand: no
// banner, no answer, a close after the login, garbage, over-long lines,
// bytes that are not UTF-8, everything a byte at a time.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace igate::sim {

struct AprsIsSimBehaviour
{
    bool banner = true;
    bool answerLogin = true;      // send the logresp line
    bool closeAfterLogin = false; // close as soon as the login line is in
    int packetsPerMinute = 120;   // after the answer; 0: none
    int keepAliveMs = 20000;      // 0: none
    QByteArray afterAnswer;       // raw bytes sent right after the answer
    int trickleMs = 0;            // > 0: one byte, then this many ms, then the next
    QString serverName = QStringLiteral("T2SIM");
};

// Raw lines for AprsIsSimBehaviour::afterAnswer.
QByteArray GarbageLines(); // lines that are neither comments nor packets
QByteArray LongLine();     // one packet line of 2000 bytes
QByteArray NotUtf8Lines(); // packets and a comment holding bytes that are not UTF-8

class AprsIsSim : public QObject
{
    Q_OBJECT

public:
    explicit AprsIsSim(const AprsIsSimBehaviour &behaviour, QObject *parent = nullptr);
    ~AprsIsSim() override;

    // Listens on 127.0.0.1 and, where the machine has it, ::1 at one port
    // (port 0: a free one). False with error() saying why.
    bool listen(quint16 port = 0);
    quint16 port() const { return port_; }
    bool hasIpv6() const { return hasIpv6_; }
    QString error() const { return error_; }

    // Every line clients sent, in order, line ends dropped.
    const QStringList &receivedLines() const { return received_; }
    int connectionCount() const { return connections_; }

signals:
    void lineReceived(const QString &line);

private:
    struct Client;
    void accept(QTcpServer *server);
    void readFrom(Client *client);
    void answerLogin(Client *client, const QByteArray &line);
    void queue(Client *client, const QByteArray &bytes);
    void drop(Client *client);

    AprsIsSimBehaviour behaviour_;
    QTcpServer *v4_ = nullptr;
    QTcpServer *v6_ = nullptr;
    quint16 port_ = 0;
    bool hasIpv6_ = false;
    QString error_;
    QStringList received_;
    QList<Client *> clients_;
    int connections_ = 0;
};

} // namespace igate::sim
