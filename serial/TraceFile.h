#pragma once

// --trace FILE: a tracing link that writes its lines to a file.

#include "serial/TracingLink.h"

#include <QString>

#include <memory>

namespace igate {

// Creates (or empties) path, readable by its owner only, starts the clock and
// returns a link wrapping inner that records into the file; nullptr when the
// file cannot be created, with *error saying why.
std::unique_ptr<TracingLink> OpenTraceFile(SerialLink &inner, const QString &path, bool keepSecrets,
                                           QString *error);

} // namespace igate
