#pragma once
// A fresh runtime per test, with helpers to run frames at an exact frame time.
#include <gtest/gtest.h>

#include "engine/Runtime.h"

namespace rf::test {

class RuntimeTest : public ::testing::Test {
  protected:
    Runtime runtime;
    /// Runs n frames of dt seconds of real time.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    Scene& scene() { return runtime.scene(); }
};

}  // namespace rf::test
