/*
 * Fixes the reported version when the library is compiled, independent of callers' headers.
 */
#include "fluidsuite/version.hpp"

namespace fluidsuite {

std::string_view version() { return FLUIDSUITE_VERSION_STRING; }

}  // namespace fluidsuite
