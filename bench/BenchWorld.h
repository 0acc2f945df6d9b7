#pragma once
// A fresh engine world for one benchmark: the simulated Android platform and a preference
// store in its own temporary folder, removed again at the end.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"

class BenchWorld {
public:
    explicit BenchWorld(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / ("tallmoor-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        engine::Engine::ResetWorld();
        engine::Application::SetPersistentDataPath(dir_);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::PlayerPrefs::Open(dir_);
    }
    ~BenchWorld() {
        engine::Engine::ResetWorld();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

private:
    std::filesystem::path dir_;
};
