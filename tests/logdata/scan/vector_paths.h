#pragma once
// Tests of code with vector paths run with them on and off (the parameter).

#include <gtest/gtest.h>

#include "platform/cpu_features.h"

class TVectorPathsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { platform::AllowVectorPaths(GetParam()); }
  void TearDown() override { platform::AllowVectorPaths(true); }
};
