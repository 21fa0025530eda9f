#include "aprsis/qt/NetworkModule.h"

#include "aprsis/qt/NetworkTransportFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

namespace igate::aprsis {

namespace {

// The folders looked in, in order: beside the program, then the installed
// library folder relative to the program's (IGATE_NETWORK_MODULE_DIR, from the
// build). Only folders found from the program's own place: never the current
// folder or a path from the environment.
QStringList ModuleFiles()
{
    const QString name = QStringLiteral(IGATE_NETWORK_MODULE_FILE);
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(name), QDir::cleanPath(programDir.filePath(
                                           QStringLiteral(IGATE_NETWORK_MODULE_DIR) + '/' + name))};
}

NetworkModule Load()
{
    NetworkModule module;
    for (QObject *instance : QPluginLoader::staticInstances()) {
        if (auto *factory = qobject_cast<NetworkTransportFactory *>(instance)) {
            module.factory = factory;
            return module;
        }
    }
    // A file that is there and would not load says more than those missing.
    QStringList missing;
    QStringList failures;
    for (const QString &file : ModuleFiles()) {
        if (!QFileInfo::exists(file)) {
            missing << file;
            continue;
        }
        // The loader stays loaded for the program's life: the factory is its.
        auto *loader = new QPluginLoader(file, QCoreApplication::instance());
        QObject *instance = loader->instance();
        if (auto *factory = qobject_cast<NetworkTransportFactory *>(instance)) {
            module.factory = factory;
            return module;
        }
        failures << (instance ? file + QStringLiteral(": not this program's network part")
                              : loader->errorString());
        loader->unload();
        delete loader;
    }
    module.error
        = (failures.isEmpty() ? QStringLiteral("no %1").arg(missing.join(QStringLiteral(" or ")))
                              : failures.join(QStringLiteral("; ")))
              .toStdString();
    return module;
}

} // namespace

const NetworkModule &LoadNetworkModule()
{
    static const NetworkModule module = Load();
    return module;
}

} // namespace igate::aprsis
