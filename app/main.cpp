// The tallmoor host: runs the engine loop headless on the simulated phone and prints the
// engine log.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "device/DeviceHooks.h"
#include "device/Phone.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/FrameworkHooks.h"
#include "game/GameLoadHooks.h"

namespace {

// Turns the command line into a frame count, a fixed time step and two folders, then prepares the
// engine in a set order and steps it. Bad input returns status 2 before any folder is created or
// hook installed. The asset roots, data path, hooks, phone and preference store are then put in
// place one after another, and the game's load hooks run last, ahead of the first step. The store
// is closed once the loop has ended.
void Usage() {
    std::cout << "usage: tallmoor [--frames N] [--dt SECONDS] [--data FOLDER] [--assets FOLDER]\n"
                 "  --frames N      frames to run (default 600)\n"
                 "  --dt SECONDS    time step of each frame (default 0.016667)\n"
                 "  --data FOLDER   persistent data folder (default ./tallmoor-data)\n"
                 "  --assets FOLDER the game's assets (default: the checkout's assets folder); the\n"
                 "                  build's copied assets (fonts) are read from its overlay\n";
}

}  // namespace

int main(int argc, char** argv) {
    // With the defaults a run covers 600 x 1/60 = 10 s of frame time.
    int frames = 600;
    float dt = 1.0f / 60.0f;
    std::filesystem::path data = "tallmoor-data";
    std::filesystem::path assets = TALLMOOR_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own index on as it reads, so the value is not parsed as an option on
        // the next pass. For "--frames 10", i goes from 1 to 2 here and the loop carries on at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value for " << arg << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (arg == "--frames")
                frames = std::stoi(value());
            else if (arg == "--dt")
                dt = std::stof(value());
            else if (arg == "--data")
                data = value();
            else if (arg == "--assets")
                assets = value();
            else if (arg == "--help" || arg == "-h") {
                Usage();
                return 0;
            } else {
                std::cerr << "unknown option " << arg << "\n";
                Usage();
                return 2;
            }
        } catch (const std::exception&) {
            // std::stoi and std::stof throw for text that is not a number and for one out of
            // range; both exceptions derive from std::exception and end up here.
            std::cerr << "bad value for " << arg << "\n";
            return 2;
        }
    }
    // Zero frames is allowed and runs only the setup and the shutdown. The test is written as !(dt
    // > 0) because std::stof accepts "nan", which dt <= 0 would let through.
    if (frames < 0 || !(dt > 0)) {
        std::cerr << "frames must be >= 0 and dt > 0\n";
        return 2;
    }

    // Subscribed ahead of the rest of the setup, so that entries logged during it are printed too.
    engine::Log::Subscribe([](const engine::LogEntry& e) {
        std::cout << "[" << engine::ToString(e.type) << "] " << e.message;
        if (!e.stackTrace.empty()) std::cout << " (" << e.stackTrace << ")";
        std::cout << "\n";
    });

    if (!std::filesystem::is_directory(assets)) {
        std::cerr << "no assets folder at " << assets << "\n";
        return 2;
    }
    // The build's copied assets (the fonts) come from its overlay, whichever folder holds the rest.
    engine::AssetDatabase::SetRoots({std::filesystem::absolute(assets), TALLMOOR_ASSET_OVERLAY_DIR});
    std::filesystem::create_directories(data);
    // An absolute path keeps naming the same folder even if the working directory changes later.
    engine::Application::SetPersistentDataPath(std::filesystem::absolute(data));
    // Every layer's share of the frame, then the game on the simulated phone, with the
    // player's store in the data folder.
    framework::InstallFrameworkHooks();
    device::InstallDeviceHooks();
    device::PhoneScript phone;
    // The checkout's content packs (assets/Packs/<pack name>/), delivered by the simulated store.
    phone.assetPacks.source = std::filesystem::absolute(assets) / "Packs";
    device::Phone::Install(phone);
    engine::PlayerPrefs::Open(engine::Application::persistentDataPath());
    Tallmoor::RunLoadHooksBeforeFirstScene();
    engine::Log::Info("tallmoor: running " + std::to_string(frames) + " frames, data folder " +
                      engine::Application::persistentDataPath().string());
    // The quit request is checked before each step: one made by the load hooks means no frame
    // runs, and one made during a frame lets that frame finish.
    for (int f = 0; f < frames && !engine::Application::quitRequested(); ++f) engine::Engine::Step(dt);
    engine::PlayerPrefs::Close();
    engine::Log::Info("tallmoor: stopped after " + std::to_string(engine::Time::frameCount()) + " frames at " +
                      std::to_string(engine::Time::time()) + " s");
    return 0;
}
