#include "aprsis/qt/QtLoginTest.h"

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

QtLoginTest::QtLoginTest(const TestPlan &plan, QObject *parent)
    : QObject(parent)
    , session_(plan, *this, *this, *this, *this)
{
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this,
                     [this] { Guarded([this] { session_.timerFired(); }); });
}

QtLoginTest::~QtLoginTest()
{
    disconnect();
}

void QtLoginTest::start()
{
    session_.start();
}

void QtLoginTest::cancel()
{
    session_.cancel();
}

void QtLoginTest::lookUp(const std::string &host)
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
                    session_.resolved(addresses);
                } else {
                    session_.lookupFailed(info.errorString().toStdString());
                }
            });
        });
}

void QtLoginTest::connectTo(const ServerAddress &address, std::uint16_t port)
{
    socket_ = new QTcpSocket(this);
    socketOpen_ = false;
    QObject::connect(socket_, &QTcpSocket::connected, this, &QtLoginTest::socketConnected);
    QObject::connect(socket_, &QTcpSocket::errorOccurred, this, &QtLoginTest::socketFailed);
    QObject::connect(socket_, &QTcpSocket::readyRead, this, &QtLoginTest::socketReadable);
    QObject::connect(socket_, &QTcpSocket::disconnected, this, &QtLoginTest::socketClosed);
    socket_->connectToHost(QHostAddress(QString::fromStdString(address.text)), port);
}

void QtLoginTest::send(std::string_view bytes)
{
    if (socket_)
        socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void QtLoginTest::disconnect()
{
    if (lookupId_ != -1) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    timer_.stop();
    if (!socket_)
        return;
    // No signal of this socket reaches the test any more.
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
    socketOpen_ = false;
}

void QtLoginTest::start(int ms)
{
    timer_.start(ms);
}

void QtLoginTest::stop()
{
    timer_.stop();
}

long long QtLoginTest::nowMs() const
{
    return clock_.elapsed();
}

void QtLoginTest::progressed(const TestResult &)
{
    emit changed();
}

void QtLoginTest::traced(const std::string &line)
{
    emit traceLine(QString::fromStdString(line));
}

void QtLoginTest::finished(const TestResult &)
{
    QMetaObject::invokeMethod(this, &QtLoginTest::ended, Qt::QueuedConnection);
}

void QtLoginTest::socketConnected()
{
    Guarded([this] {
        socketOpen_ = true;
        session_.connected();
    });
}

void QtLoginTest::socketReadable()
{
    Guarded([this] {
        if (!socket_)
            return;
        const QByteArray bytes = socket_->readAll();
        session_.received(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
}

void QtLoginTest::socketFailed()
{
    Guarded([this] {
        if (!socket_)
            return;
        if (socketOpen_) {
            socketClosed(); // reset, closed by the server: the same for the test
            return;
        }
        const QAbstractSocket::SocketError error = socket_->error();
        session_.connectFailed(ErrorOf(error), socket_->errorString().toStdString());
    });
}

void QtLoginTest::socketClosed()
{
    Guarded([this] {
        if (!socket_ || !socketOpen_)
            return;
        socketOpen_ = false;
        // What came just before the close still counts.
        socketReadable();
        session_.closed();
    });
}

} // namespace igate::aprsis
