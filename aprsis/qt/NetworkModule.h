#pragma once

// Finds the program's network part: a plug-in linked into the program (the
// tests link it so), else the module file beside the program (a build tree),
// else in the program's library folder (an installed program). Loaded once,
// on the first call, and kept.

#include <string>

namespace igate::aprsis {

class NetworkTransportFactory;

struct NetworkModule
{
    NetworkTransportFactory *factory = nullptr; // none: error says why
    std::string error;                          // the files tried and why they failed
};

const NetworkModule &LoadNetworkModule();

} // namespace igate::aprsis
