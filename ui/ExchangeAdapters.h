#pragma once

// The timer and wait seams now live with the other Qt-Core-only pieces, so
// that the command line can use them without the window.
#include "exchange/QtExchangeAdapters.h"
