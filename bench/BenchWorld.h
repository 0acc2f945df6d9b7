#pragma once
// A fresh engine world for one benchmark: the simulated Android platform and a preference
// store in its own temporary folder, removed again at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// A new folder of our own under the system's temporary folder (TMPDIR honoured), made by
// mkdtemp so that no run shares or guesses it; empty when none could be made.
inline std::filesystem::path MakeBenchFolder(const std::string& name) {
    std::error_code ec;
    const std::string pattern =
        (std::filesystem::temp_directory_path(ec) / ("tallmoor-bench-" + name + "-XXXXXX")).string();
    if (ec) return {};
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) return {};
    return std::filesystem::path(buf.data());
}

class BenchWorld {
public:
    explicit BenchWorld(const std::string& name) : dir_(MakeBenchFolder(name)) {
        ResetBenchWorld();
        engine::Application::SetPersistentDataPath(dir_);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::PlayerPrefs::Open(dir_);
    }
    ~BenchWorld() {
        ResetBenchWorld();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

private:
    std::filesystem::path dir_;
};
