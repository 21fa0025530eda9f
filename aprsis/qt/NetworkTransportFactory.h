#pragma once

// The interface of the program's network part: the APRS-IS login test's
// transport over Qt Network, built as a Qt plug-in of its own so that the
// program maps Qt Network (and the libraries it brings) only when a test
// starts. The window, the other commands and every exchange with the device
// never load it.

#include "aprsis/LoginTestSession.h"

#include <QtPlugin>

#include <memory>

namespace igate::aprsis {

class NetworkTransportFactory
{
public:
    virtual ~NetworkTransportFactory() = default;
    // A transport that answers through events, from the caller's event loop.
    virtual std::unique_ptr<LoginTestTransport> create(LoginTestTransportEvents &events) = 0;
};

} // namespace igate::aprsis

#define IGATE_NETWORK_TRANSPORT_IID "org.example.igate-config.NetworkTransportFactory/1"
Q_DECLARE_INTERFACE(igate::aprsis::NetworkTransportFactory, IGATE_NETWORK_TRANSPORT_IID)
