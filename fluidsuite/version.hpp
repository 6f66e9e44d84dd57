// The version of the suite: FLUIDSUITE_VERSION_MAJOR, _MINOR, _PATCH and
// _STRING of the headers (fluidsuite/version.h), and that of the library a
// program runs with, which a shared library may make another.
#pragma once

#include <string_view>

#include "fluidsuite/export.h"
#include "fluidsuite/version.h"

namespace fluidsuite {

// The library's version, "MAJOR.MINOR.PATCH".
FLUIDSUITE_API std::string_view version();

}  // namespace fluidsuite
