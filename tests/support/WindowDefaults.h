#pragma once

// The eight settings the window starts with, in record order: the fixture the
// protocol, settings-file, check and command-line tests share.

#include "protocol/ConfigRecord.h"

namespace igate::test {

inline const ConfigTexts kWindowDefaults{"MyWIFI",
                                         "978675645342",
                                         "brazil.aprs2.net",
                                         "PY0XYZ-10",
                                         "60718",
                                         "t/poim/PY0XYZ-10/80",
                                         "14580",
                                         "20"};

} // namespace igate::test
