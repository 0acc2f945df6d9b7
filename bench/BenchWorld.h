#pragma once
// A fresh engine world for one benchmark: the simulated Android platform and a preference
// store in its own temporary folder, removed again at the end.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "device/DeviceHooks.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/FrameworkHooks.h"

// Every layer's frame and reset hooks (added by the first call only), then a fresh world.
inline void ResetBenchWorld() {
    framework::InstallFrameworkHooks();
    device::InstallDeviceHooks();
    engine::Engine::ResetWorld();
}

class BenchWorld {
public:
    explicit BenchWorld(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / ("tallmoor-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        ResetBenchWorld();
        engine::Application::SetPersistentDataPath(dir_);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::PlayerPrefs::Open(dir_);
    }
    ~BenchWorld() {
        ResetBenchWorld();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

private:
    std::filesystem::path dir_;
};
