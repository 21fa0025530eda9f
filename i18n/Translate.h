#pragma once

#include "util/Message.h"

#include <QString>

class QCoreApplication;
class QLocale;

namespace igate {

// The message in the user's language: its template looked up in the loaded
// catalogues under its context (the English template when there is no
// translation), then %1..%9 filled with its values.
QString Translate(const Message &message);

// The program's own text (marked with QT_TRANSLATE_NOOP) in the user's
// language, looked up in its catalogue without the application: also before
// it exists, or while it cannot be made (a display that does not answer).
// The source text when there is no translation.
QString TranslateEarly(const char *context, const char *sourceText);

// A name from outside (a port, a file, an argument) as a message shows it:
// escaped and cut by the one rule of util/ShownName.h.
QString ShownName(const QString &name);

// Loads Qt's own translations (dialog buttons, context menus, the file
// dialog) and the program's catalogue for the locale and installs them in
// the application. Returns false when the program's catalogue has no
// translation for the locale (English is used then).
bool InstallTranslations(QCoreApplication &app, const QLocale &locale);

} // namespace igate
