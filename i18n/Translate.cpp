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
    // The device's fixed messages have no context and stay as they are.
    QString text;
    if (!*message.context) {
        text = QString::fromUtf8(message.text);
    } else if (!message.count) {
        text = QCoreApplication::translate(message.context, message.text);
    } else {
        // The catalogue's plural form for the count, %n filled in.
        const auto count = static_cast<int>(*message.count);
        text = QCoreApplication::translate(message.context, message.text, nullptr, count);
        // No catalogue has the text (English): the English singular for one.
        if (count == 1 && message.singular
            && text == QString::fromStdString(ReplaceCount(message.text, 1)))
            text = QString::fromStdString(ReplaceCount(message.singular, 1));
    }
    // Values that are messages are worded in the same language.
    std::vector<std::string> args = message.args;
    for (std::size_t i = 0; i < message.inner.size() && i < args.size(); ++i) {
        if (!message.inner[i].empty())
            args[i] = Translate(message.inner[i]).toStdString();
    }
    // Filled after translating, in the translated order, by the same rule as
    // the English text (a "%2" inside a value is not replaced).
    return QString::fromStdString(FillTemplate(text.toStdString(), args));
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
