#pragma once
// The game's calls into the phone: the app's Android helper class (dialogs, messages,
// sharing, the store page), mail, the privacy and terms pages, the installed version code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/JavaClass.h"
#include "game/tools/Single.h"

namespace Tallmoor {

class NativeAPI : public Single<NativeAPI> {
public:
    // The studio's support address, used when a caller names none.
    static constexpr const char* SUPPORT_EMAIL = "support@tallmoor.com";
    // The studio's web site, home of the privacy and terms pages.
    static constexpr const char* SITE_URL = "https://www.tallmoor.com/";

    void Dialog(const std::string& title, const std::string& message);
    void Message(const std::string& message);
    // `path`: a PNG file.
    void ShareImage(const std::string& path);
    void OpenAppStore(const std::string& appPackage, const std::string& storePackage);

    // Opens a mail to `address`. Without a subject it is the feedback subject with the
    // product, version, version code, device model and operating system.
    static void Email(const std::string& address = SUPPORT_EMAIL,
                      const std::optional<std::string>& subject = std::nullopt);
    // The installed package's version code. A failing platform call reaches the caller.
    static std::int32_t GetVersionCode();
    static void Privacy();
    static void Terms();

    // The absolute form of a URI: characters a URI may not hold (spaces, line breaks,
    // non-ASCII as UTF-8, a stray '%') percent-escaped; delimiters and escapes kept.
    static std::string EscapeUri(std::string_view uri);

private:
    friend class Single<NativeAPI>;
    NativeAPI();

    engine::android::JavaClass nativeAPI;
};

}  // namespace Tallmoor
