// The network part as a Qt plug-in: the module file the program loads when
// a login test starts, or, built with QT_STATICPLUGIN, a static plug-in that
// a test program links in and imports.

#include "aprsis/net/NetworkTransport.h"
#include "aprsis/qt/NetworkTransportFactory.h"

#include <QObject>

namespace igate::aprsis {

class NetworkTransportPlugin final
    : public QObject
    , public NetworkTransportFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IGATE_NETWORK_TRANSPORT_IID)
    Q_INTERFACES(igate::aprsis::NetworkTransportFactory)

public:
    std::unique_ptr<LoginTestTransport> create(LoginTestTransportEvents &events) override
    {
        return std::make_unique<NetworkTransport>(events);
    }
};

} // namespace igate::aprsis

#include "NetworkPlugin.moc"
