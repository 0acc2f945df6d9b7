/*
 * Gives each test a reset world and its own data folder, then resets the world again before
 * closing preferences and deleting the folder.
 */
#include "tests/support/WorldTest.h"

#include <unistd.h>
#include <atomic>
#include <string>

#include "device/DeviceHooks.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/FrameworkHooks.h"

namespace testing_support {

namespace {
std::atomic<int> counter{0};
}

void InstallLayers() {
    framework::InstallFrameworkHooks();
    device::InstallDeviceHooks();
}

void WorldTest::SetUp() {
    InstallLayers();
    engine::Engine::ResetWorld();
    // The process id separates parallel test programs and the counter separates tests within one:
    // process 4120 starts with tallmoor-test-4120-0.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tallmoor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine::Application::SetPersistentDataPath(dataDir_);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // Every test gets its own preference store, as the engine opens one at start.
    engine::PlayerPrefs::Open(dataDir_);
    // The capture subscribes when the fixture is constructed, so this drops entries logged during
    // setup.
    log.Clear();
}

void WorldTest::TearDown() {
    engine::Engine::ResetWorld();
    engine::PlayerPrefs::Close();
    // With an error code, a failed delete does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace testing_support
