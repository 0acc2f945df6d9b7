/*
 * Asks Android about the installed app, the language and the network through Java calls, and
 * passes the pause, focus and quit notices on to the world. Nothing is cached: each query goes to
 * Java again, and a JavaException ends as a warning and a fallback value instead of reaching the
 * caller. The notices store their flag first and tell the world second, so a behaviour that reads
 * the flag while handling the notice sees the new state.
 */
#include "engine/core/Application.h"

#include <cctype>

#include "engine/android/Activity.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaException.h"
#include "engine/android/JavaNames.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr const char* UNKNOWN = SystemInfo::UNKNOWN;

// The app's facts never fail the caller: a refusal by the phone is a warning and "Unknown".
template <class F>
std::string Ask(const char* what, F&& read) {
    try {
        std::string value = read();
        // An empty answer, such as the one given without an activity, becomes UNKNOWN with no
        // warning.
        return value.empty() ? UNKNOWN : value;
    } catch (const android::JavaException& e) {
        Log::Warning(std::string("Application ") + what + " unavailable: " + e.what());
        return UNKNOWN;
    }
}

// Letters and digits in hyphen-separated subtags of at most 8; "und" is Java's tag for no
// language at all.
bool IsLanguageTag(const std::string& tag) {
    if (tag.empty() || tag == "und") return false;
    // Length of the current subtag. "zh-Hans-CN" counts 2, 4 and 2 and passes; "en--US" meets the
    // second hyphen at 0 and is refused, and "en-" ends at 0.
    std::size_t run = 0;
    for (const char c : tag) {
        if (c == '-') {
            if (run == 0) return false;
            // The cast matters because isalnum is undefined for negative char values. The count
            // rises only for a letter or digit, and the ninth in a row is refused.
            run = 0;
        } else if (std::isalnum(static_cast<unsigned char>(c)) && ++run <= 8) {
            continue;
        } else {
            return false;
        }
    }
    return run > 0;
}

}  // namespace

std::string Application::productName() {
    return Ask("product name", [] {
        const android::JavaObject activity = android::CurrentActivity();
        if (activity.IsNull()) return std::string();
        const auto manager = activity.Call<android::JavaObject>("getPackageManager");
        const auto info = activity.Call<android::JavaObject>("getApplicationInfo");
        if (manager.IsNull() || info.IsNull()) return std::string();
        return manager.Call<std::string>("getApplicationLabel", info);
    });
}

std::string Application::version() {
    return Ask("version", [] {
        const android::JavaObject activity = android::CurrentActivity();
        if (activity.IsNull()) return std::string();
        const auto manager = activity.Call<android::JavaObject>("getPackageManager");
        if (manager.IsNull()) return std::string();
        const auto package =
            manager.Call<android::JavaObject>("getPackageInfo", activity.Call<std::string>("getPackageName"), 0);
        // versionName is a public field of PackageInfo, not a getter, hence Get rather than Call.
        return package.Get<std::string>("versionName");
    });
}

std::string Application::identifier() {
    return Ask("identifier", [] { return android::CurrentActivity().Call<std::string>("getPackageName"); });
}

std::string Application::systemLocale() {
    std::string tag;
    try {
        const auto locale =
            android::JavaClass(android::JavaNames::LOCALE).CallStatic<android::JavaObject>("getDefault");
        if (locale.IsNull()) return DEFAULT_LOCALE;
        tag = locale.Call<std::string>("toLanguageTag");
    } catch (const android::JavaException& e) {
        Log::Warning(std::string("System locale unavailable: ") + e.what());
        return DEFAULT_LOCALE;
    }
    // Older phones spell locales "pt_PT".
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    // Tested after the replacement, since an underscore fails the test: "pt_PT" passes only as
    // "pt-PT".
    if (!IsLanguageTag(tag)) {
        Log::Warning("System locale '" + tag + "' is not a language tag; using " + DEFAULT_LOCALE);
        return DEFAULT_LOCALE;
    }
    return tag;
}

void Application::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("Application.OpenURL: empty address ignored");
        return;
    }
    try {
        android::JavaClass(android::JavaNames::GAME_ACTIVITY).CallStatic("openURL", url);
    } catch (const android::JavaException& e) {
        Log::Warning("Application.OpenURL(" + url + ") refused: " + e.what());
    }
}

NetworkReachability Application::internetReachability() {
    int answer = 0;
    try {
        answer = android::JavaClass(android::JavaNames::NETWORK_STATE).CallStatic<int>("getInternetReachability");
    } catch (const android::JavaException& e) {
        Log::Warning(std::string("Internet reachability unavailable: ") + e.what());
        return NetworkReachability::NotReachable;
    }
    // Mapped case by case, so a code outside 0 to 2 cannot become an enumerator that does not
    // exist.
    switch (answer) {
        case 0: return NetworkReachability::NotReachable;
        case 1: return NetworkReachability::ReachableViaCarrierDataNetwork;
        case 2: return NetworkReachability::ReachableViaLocalAreaNetwork;
        default:
            Log::Warning("Internet reachability " + std::to_string(answer) + " is unknown; not reachable");
            return NetworkReachability::NotReachable;
    }
}

void Application::Quit() {
    if (quitRequested_) return;
    // Set before the notice goes out, so a behaviour that calls Quit while handling it returns at
    // once instead of sending it again.
    quitRequested_ = true;
    World::SendApplicationQuit();
}

void Application::SendPause(bool paused) {
    paused_ = paused;
    World::SendApplicationPause(paused);
}

void Application::SendFocus(bool focused) {
    focused_ = focused;
    World::SendApplicationFocus(focused);
}

// Puts back the three flags without notifying the world; platform and paths keep their values.
void Application::Reset() {
    focused_ = true;
    paused_ = false;
    quitRequested_ = false;
}

}  // namespace engine
