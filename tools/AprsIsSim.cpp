#include "tools/AprsIsSim.h"

#include "checks/AprsChecks.h"
#include "igate/Version.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace igate::sim {

struct AprsIsSim::Client
{
    QTcpSocket *socket = nullptr;
    QByteArray inbox;
    QByteArray outbox; // what a trickle has still to send
    QTimer *trickle = nullptr;
    QTimer *packets = nullptr;
    QTimer *keepAlive = nullptr;
    int packetNumber = 0;
    bool loggedIn = false;
};

QByteArray GarbageLines()
{
    return "this is no packet\r\n>NOSOURCE:x\r\nNOCOLON>APRS\r\n\r\n";
}

QByteArray LongLine()
{
    return "N0SIM>APRS,TCPIP*:>" + QByteArray(2000, 'L') + "\r\n";
}

QByteArray NotUtf8Lines()
{
    return QByteArray("N0SIM>APRS,TCPIP*:>caf\xe9 \xff\xfe\r\n# server note \xc0\xaf\r\n");
}

AprsIsSim::AprsIsSim(const AprsIsSimBehaviour &behaviour, QObject *parent)
    : QObject(parent)
    , behaviour_(behaviour)
{
}

AprsIsSim::~AprsIsSim()
{
    for (Client *client : clients_) {
        QObject::disconnect(client->socket, nullptr, this, nullptr);
        delete client;
    }
}

bool AprsIsSim::listen(quint16 port)
{
    // Both loopback addresses at one port: a free port for IPv4 may be taken
    // on IPv6, so a few tries.
    for (int attempt = 0; attempt < 20; ++attempt) {
        delete v4_;
        delete v6_;
        v4_ = new QTcpServer(this);
        v6_ = new QTcpServer(this);
        if (!v4_->listen(QHostAddress::LocalHost, port)) {
            error_ = v4_->errorString();
            return false;
        }
        port_ = v4_->serverPort();
        if (v6_->listen(QHostAddress::LocalHostIPv6, port_)) {
            hasIpv6_ = true;
            break;
        }
        if (v6_->serverError() != QAbstractSocket::AddressInUseError || port != 0) {
            hasIpv6_ = false; // no IPv6 loopback here
            delete v6_;
            v6_ = nullptr;
            break;
        }
    }
    for (QTcpServer *server : {v4_, v6_}) {
        if (server)
            connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
    }
    return true;
}

void AprsIsSim::accept(QTcpServer *server)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        ++connections_;
        auto *client = new Client;
        client->socket = socket;
        clients_.append(client);
        connect(socket, &QTcpSocket::readyRead, this, [this, client] { readFrom(client); });
        connect(socket, &QTcpSocket::disconnected, this, [this, client] { drop(client); });
        if (behaviour_.banner)
            queue(client, QByteArray("# igate-aprs-sim ") + IGATE_VERSION + "\r\n");
        if (behaviour_.keepAliveMs > 0) {
            client->keepAlive = new QTimer(socket);
            connect(client->keepAlive, &QTimer::timeout, this, [this, client] {
                queue(client, QByteArray("# igate-aprs-sim ") + IGATE_VERSION + " "
                                  + behaviour_.serverName.toUtf8() + "\r\n");
            });
            client->keepAlive->start(behaviour_.keepAliveMs);
        }
    }
}

void AprsIsSim::readFrom(Client *client)
{
    client->inbox += client->socket->readAll();
    int end;
    while ((end = client->inbox.indexOf('\n')) >= 0) {
        QByteArray line = client->inbox.left(end);
        client->inbox.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        received_ << QString::fromUtf8(line);
        emit lineReceived(received_.last());
        if (!client->loggedIn && line.startsWith("user ")) {
            client->loggedIn = true;
            answerLogin(client, line);
        }
    }
}

void AprsIsSim::answerLogin(Client *client, const QByteArray &line)
{
    if (behaviour_.closeAfterLogin) {
        client->socket->disconnectFromHost();
        return;
    }
    const QList<QByteArray> words = line.split(' ');
    QByteArray login;
    QByteArray pass;
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "user" && login.isEmpty())
            login = words[i + 1];
        else if (words[i] == "pass" && pass.isEmpty())
            pass = words[i + 1];
    }
    const bool verified = !CheckCallsign(BaseCallsign(login.toStdString()))
                          && pass == QByteArray::number(AprsPasscodeOf(login.toStdString()));
    if (behaviour_.answerLogin)
        queue(client, "# logresp " + login + (verified ? " verified" : " unverified") + ", server "
                          + behaviour_.serverName.toUtf8() + "\r\n");
    queue(client, behaviour_.afterAnswer);
    if (behaviour_.packetsPerMinute > 0) {
        client->packets = new QTimer(client->socket);
        client->packets->setTimerType(Qt::PreciseTimer);
        connect(client->packets, &QTimer::timeout, this, [this, client] {
            queue(client, "N0SIM-" + QByteArray::number(client->packetNumber % 16)
                              + ">APRS,TCPIP*,qAC," + behaviour_.serverName.toUtf8()
                              + ":>test packet " + QByteArray::number(client->packetNumber)
                              + "\r\n");
            ++client->packetNumber;
        });
        client->packets->start(60000 / behaviour_.packetsPerMinute);
    }
}

void AprsIsSim::queue(Client *client, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (behaviour_.trickleMs <= 0) {
        client->socket->write(bytes);
        return;
    }
    client->outbox += bytes;
    if (client->trickle)
        return;
    client->trickle = new QTimer(client->socket);
    connect(client->trickle, &QTimer::timeout, this, [client] {
        if (client->outbox.isEmpty())
            return;
        client->socket->write(client->outbox.left(1));
        client->outbox.remove(0, 1);
    });
    client->trickle->start(behaviour_.trickleMs);
}

void AprsIsSim::drop(Client *client)
{
    clients_.removeOne(client);
    for (QTimer *timer : {client->trickle, client->packets, client->keepAlive}) {
        if (timer)
            timer->stop();
    }
    QObject::disconnect(client->socket, nullptr, this, nullptr);
    client->socket->deleteLater(); // its timers with it
    delete client;
}

} // namespace igate::sim
