#pragma once

// The login test's transport over Qt Network: QHostInfo resolves the
// server's name, a QTcpSocket per address tries to connect. Every answer is
// an event of the caller's event loop, handed to the session's events.

#include "aprsis/LoginTestSession.h"

#include <QObject>

class QTcpSocket;

namespace igate::aprsis {

class NetworkTransport final
    : public QObject
    , public LoginTestTransport
{
    Q_OBJECT

public:
    explicit NetworkTransport(LoginTestTransportEvents &events);
    ~NetworkTransport() override;

    void lookUp(const std::string &host) override;
    void connectTo(const ServerAddress &address, std::uint16_t port) override;
    void send(std::string_view bytes) override;
    void disconnect() override;

private:
    void socketConnected();
    void socketFailed();
    void socketReadable();
    void socketClosed();

    LoginTestTransportEvents &events_;
    QTcpSocket *socket_ = nullptr;
    bool socketOpen_ = false; // connected, and not yet reported closed
    int lookupId_ = -1;
};

} // namespace igate::aprsis
