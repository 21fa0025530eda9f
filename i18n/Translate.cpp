#include "i18n/Translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace igate {

QString Translate(const Message &message)
{
    if (message.empty())
        return QString();
    const QString text = QCoreApplication::translate(message.context, message.text);
    // Filled after translating, in the translated order, by the same rule as
    // the English text (a "%2" inside a value is not replaced).
    return QString::fromStdString(FillTemplate(text.toStdString(), message.args));
}

bool InstallTranslations(QCoreApplication &app, const QLocale &locale)
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder))
        QCoreApplication::installTranslator(qtTexts);
    else
        delete qtTexts;

    auto *own = new QTranslator(&app);
    if (!own->load(locale, QStringLiteral("igate"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

} // namespace igate
