#include "util/Base64Text.h"

// Placeholder: replaced by the real implementation.
namespace igate {
std::string DecodeText(std::string_view) { return {}; }
} // namespace igate
