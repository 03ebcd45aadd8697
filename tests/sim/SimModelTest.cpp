#include "sim/SensorModel.h"

#include <gtest/gtest.h>

using namespace orvix;
