#include "aprsis/net/NetworkTransport.h"

#include "util/Guarded.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include <exception>

namespace igate::aprsis {

namespace {

ConnectError ErrorOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return ConnectError::Refused;
    case QAbstractSocket::SocketTimeoutError:
        return ConnectError::TimedOut;
    case QAbstractSocket::NetworkError:
        return ConnectError::Unreachable;
    default:
        return ConnectError::Other;
    }
}

} // namespace

NetworkTransport::NetworkTransport(LoginTestTransportEvents &events)
    : events_(events)
{
}

NetworkTransport::~NetworkTransport()
{
    disconnect();
}

void NetworkTransport::lookUp(const std::string &host)
{
    lookupId_ = QHostInfo::lookupHost(
        QString::fromStdString(host), this, [this](const QHostInfo &info) {
            Guarded([this, &info] {
                if (info.lookupId() != lookupId_)
                    return;
                lookupId_ = -1;
                if (info.error() == QHostInfo::NoError || info.error() == QHostInfo::HostNotFound) {
                    std::vector<ServerAddress> addresses;
                    for (const QHostAddress &address : info.addresses()) {
                        const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
                        addresses.push_back({address.toString().toStdString(),
                                             v6 ? AddressFamily::IPv6 : AddressFamily::IPv4});
                    }
                    events_.resolved(addresses);
                } else {
                    events_.lookupFailed(info.errorString().toStdString());
                }
            });
        });
}

void NetworkTransport::connectTo(const ServerAddress &address, std::uint16_t port)
{
    socket_ = new QTcpSocket(this);
    socketOpen_ = false;
    QObject::connect(socket_, &QTcpSocket::connected, this, &NetworkTransport::socketConnected);
    QObject::connect(socket_, &QTcpSocket::errorOccurred, this, &NetworkTransport::socketFailed);
    QObject::connect(socket_, &QTcpSocket::readyRead, this, &NetworkTransport::socketReadable);
    QObject::connect(socket_, &QTcpSocket::disconnected, this, &NetworkTransport::socketClosed);
    socket_->connectToHost(QHostAddress(QString::fromStdString(address.text)), port);
}

void NetworkTransport::send(std::string_view bytes)
{
    if (socket_)
        socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void NetworkTransport::disconnect()
{
    if (lookupId_ != -1) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (!socket_)
        return;
    // No signal of this socket reaches the test any more.
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
    socketOpen_ = false;
}

void NetworkTransport::socketConnected()
{
    Guarded([this] {
        socketOpen_ = true;
        events_.connected();
    });
}

void NetworkTransport::socketReadable()
{
    Guarded([this] {
        if (!socket_)
            return;
        const QByteArray bytes = socket_->readAll();
        events_.received(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
}

void NetworkTransport::socketFailed()
{
    Guarded([this] {
        if (!socket_)
            return;
        if (socketOpen_) {
            socketClosed(); // reset, closed by the server: the same for the test
            return;
        }
        const QAbstractSocket::SocketError error = socket_->error();
        events_.connectFailed(ErrorOf(error), socket_->errorString().toStdString());
    });
}

void NetworkTransport::socketClosed()
{
    Guarded([this] {
        if (!socket_ || !socketOpen_)
            return;
        socketOpen_ = false;
        // What came just before the close still counts.
        socketReadable();
        events_.closed();
    });
}

} // namespace igate::aprsis
