// Links the login test's network part into a program as a static plug-in:
// the loader looks for it there before any module file.

#include <QtPlugin>

Q_IMPORT_PLUGIN(NetworkTransportPlugin)
