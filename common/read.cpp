#include "common/read.hpp"
