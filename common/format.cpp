#include "common/format.hpp"
