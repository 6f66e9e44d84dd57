#include "common/io.hpp"
