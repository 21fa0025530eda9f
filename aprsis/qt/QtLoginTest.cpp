#include "aprsis/qt/QtLoginTest.h"

#include "aprsis/qt/NetworkModule.h"
#include "aprsis/qt/NetworkTransportFactory.h"
#include "util/Guarded.h"

namespace igate::aprsis {

QtLoginTest::QtLoginTest(const TestPlan &plan, QObject *parent)
    : QObject(parent)
    , session_(plan, *this, *this, *this, *this)
{
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this,
                     [this] { Guarded([this] { session_.timerFired(); }); });
    const NetworkModule &module = LoadNetworkModule();
    if (module.factory)
        network_ = module.factory->create(session_);
    else
        unavailable_ = module.error;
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
    if (network_) {
        network_->lookUp(host);
        return;
    }
    // Answered later, as every transport call is.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { session_.transportUnavailable(unavailable_); }); },
        Qt::QueuedConnection);
}

void QtLoginTest::connectTo(const ServerAddress &address, std::uint16_t port)
{
    if (network_)
        network_->connectTo(address, port);
}

void QtLoginTest::send(std::string_view bytes)
{
    if (network_)
        network_->send(bytes);
}

void QtLoginTest::disconnect()
{
    timer_.stop();
    if (network_)
        network_->disconnect();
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

} // namespace igate::aprsis
