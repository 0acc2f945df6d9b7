#pragma once
// The running application: its platform, folders, the pause, focus and quit notices, and
// what the phone says about the installed app.
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { Android, Editor };

// How the device reaches the internet now.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static RuntimePlatform platform() { return platform_; }
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    static bool isEditor() { return platform_ == RuntimePlatform::Editor; }
    static bool isAndroid() { return platform_ == RuntimePlatform::Android; }

    static const std::filesystem::path& persistentDataPath() { return persistentDataPath_; }
    static void SetPersistentDataPath(std::filesystem::path p) { persistentDataPath_ = std::move(p); }
    static const std::filesystem::path& dataPath() { return dataPath_; }
    static void SetDataPath(std::filesystem::path p) { dataPath_ = std::move(p); }

    // Read from the phone at each call; "Unknown" off the phone.
    static std::string productName();
    // The package's version name, e.g. "1.0.0".
    static std::string version();
    // The package name, e.g. "com.tallmoor.game".
    static std::string identifier();
    // The system language as a BCP-47 tag ("en-US", "pt-PT", "zh-Hans-CN"); "en-US" off
    // the phone or when the phone's answer is not a tag.
    static std::string systemLocale();
    static constexpr const char* DEFAULT_LOCALE = "en-US";

    // Asks the system to open the address (browser, mail app, store). Never throws: a
    // refusal by the phone is a warning.
    static void OpenURL(const std::string& url);

    // Read from the phone at each call; not reachable off the phone or when the phone's
    // answer is unknown (a warning).
    static NetworkReachability internetReachability();

    static bool isFocused() { return focused_; }
    static bool isPaused() { return paused_; }
    static bool quitRequested() { return quitRequested_; }

    // Sends the quit notice to every behaviour and asks the host to stop.
    static void Quit();
    static void SendPause(bool paused);
    static void SendFocus(bool focused);

    static void Reset();

private:
    static inline RuntimePlatform platform_ = RuntimePlatform::Android;
    static inline std::filesystem::path persistentDataPath_ = ".";
    static inline std::filesystem::path dataPath_ = ".";
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
};

}  // namespace engine
