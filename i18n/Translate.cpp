#include "i18n/Translate.h"

#include "util/ShownName.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <climits>
#include <memory>

namespace igate {

QString Translate(const Message &message)
{
    if (message.empty())
        return QString();
    // The device's fixed messages have no context and stay as they are.
    QString text = *message.context ? QCoreApplication::translate(message.context, message.text)
                                    : QString::fromUtf8(message.text);
    if (message.count && *message.context) {
        // Qt picks the language's plural form and fills %n and %Ln; a text no
        // catalogue holds comes back filled as it is, and English has its own
        // form for one.
        const int n = static_cast<int>(std::clamp<long long>(*message.count, 0, INT_MAX));
        const QString plural
            = QCoreApplication::translate(message.context, message.text, nullptr, n);
        const QString untranslated = QString::fromUtf8(message.text)
                                         .replace(QLatin1String("%Ln"), QLocale().toString(n))
                                         .replace(QLatin1String("%n"), QString::number(n));
        text = plural == untranslated ? QString::fromUtf8(EnglishTemplate(message)) : plural;
        // The English form's grouped count, as the user's locale groups digits.
        text.replace(QLatin1String("%Ln"), QLocale().toString(*message.count));
    }
    // Values that are messages are worded in the same language.
    std::vector<std::string> args = message.args;
    for (std::size_t i = 0; i < message.inner.size() && i < args.size(); ++i) {
        if (!message.inner[i].empty())
            args[i] = Translate(message.inner[i]).toStdString();
    }
    // Filled after translating, in the translated order, by the same rule as
    // the English text (a "%2" inside a value is not replaced).
    return QString::fromStdString(FillTemplate(text.toStdString(), args, message.count));
}

QString ShownName(const QString &name)
{
    return QString::fromStdString(ShownName(name.toStdString()));
}

QString TranslateEarly(const char *context, const char *sourceText)
{
    static const auto catalogue = [] {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QLocale(), QStringLiteral("igate"), QStringLiteral("_"),
                              QStringLiteral(":/i18n")))
            translator.reset();
        return translator;
    }();
    const QString translated = catalogue ? catalogue->translate(context, sourceText) : QString();
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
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
