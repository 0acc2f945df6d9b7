#pragma once
// A fresh world per test: no objects, clock at zero, singletons and statics reset,
// a log capture, and a temporary data folder holding an open preference store.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

namespace testing_support {

// Every layer's frame and reset hooks; the first call adds them, later calls do nothing.
void InstallLayers();

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps `frames` frames of `dt` seconds.
    void Frames(int frames, float dt = 1.0f / 60.0f) { engine::Engine::Run(frames, dt); }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    LogCapture log;

private:
    std::filesystem::path dataDir_;
};

}  // namespace testing_support
