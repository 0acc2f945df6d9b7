/*
 * Passes requests to a Java helper by static calls, and opens mail and web pages through the
 * engine's URL opener. The helper calls use the class handle held by the single instance, while
 * the mail, page and version functions are static and need no instance. Email asks GetVersionCode
 * for part of its default text and sends the whole link through EscapeUri before opening it.
 */
#include "game/Scripts/Util/NativeAPI.h"

#include <cctype>

#include "engine/android/Activity.h"
#include "engine/android/JavaNames.h"
#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "engine/util/Format.h"

namespace Tallmoor {

namespace {

// Email fills the places in this order: product name, version, version code, device model,
// operating system. The line breaks become %0A when the link is escaped.
constexpr const char* FEEDBACK_SUBJECT = "反馈来自{0}\n{1}({2})\n{3}({4})";

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters a URI holds as they are: unreserved, sub-delimiters and the delimiters of
// scheme, query and fragment.
bool Allowed(unsigned char c) {
    // In the C locale isalnum accepts ASCII letters and digits alone, so UTF-8 bytes from 0x80 up
    // end in the default case. The percent sign is missing from the list because EscapeUri judges
    // it by what follows.
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case ':':
        case '@':
        case '/':
        case '?':
        case '#': return true;
        default: return false;
    }
}

}  // namespace

NativeAPI::NativeAPI() : nativeAPI(engine::android::JavaNames::NATIVE_HELPER) {}

void NativeAPI::Dialog(const std::string& title, const std::string& message) {
    nativeAPI.CallStatic("dialog", title, message);
}

void NativeAPI::Message(const std::string& message) { nativeAPI.CallStatic("message", message); }

void NativeAPI::ShareImage(const std::string& path) { nativeAPI.CallStatic("shareImage", path); }

void NativeAPI::OpenAppStore(const std::string& appPackage, const std::string& storePackage) {
    nativeAPI.CallStatic("openAppStore", appPackage, storePackage);
}

void NativeAPI::Email(const std::string& address, const std::optional<std::string>& subject) {
    // A present but empty subject is used as it is. The feedback text is built for nullopt alone,
    // so a failing version code lookup can stop a mail in that case but not one with its own
    // subject.
    const std::string text =
        subject ? *subject
                : engine::Format(FEEDBACK_SUBJECT, engine::Application::productName(), engine::Application::version(),
                                 GetVersionCode(), engine::SystemInfo::deviceModel(),
                                 engine::SystemInfo::operatingSystem());
    engine::Application::OpenURL(EscapeUri("mailto:" + address + "?subject=" + text));
}

std::int32_t NativeAPI::GetVersionCode() {
    using engine::android::JavaObject;
    using engine::android::RequireObject;
    const JavaObject activity = RequireObject(engine::android::CurrentActivity(), "current activity");
    const JavaObject manager = RequireObject(activity.Call<JavaObject>("getPackageManager"), "package manager");
    // Looks up the app's own package by name; the flags value 0 asks for no optional sections, and
    // the version code is there without them.
    const JavaObject info = RequireObject(
        manager.Call<JavaObject>("getPackageInfo", activity.Call<std::string>("getPackageName"), 0), "package info");
    return info.Get<std::int32_t>("versionCode");
}

void NativeAPI::Privacy() { engine::Application::OpenURL(std::string(SITE_URL) + "privacy_en.html"); }

void NativeAPI::Terms() { engine::Application::OpenURL(std::string(SITE_URL) + "terms_en.html"); }

std::string NativeAPI::EscapeUri(std::string_view uri) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(uri.size());
    for (std::size_t i = 0; i < uri.size(); ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        // An escape already in the text stays one; a lone '%' is escaped itself.
        const bool escape = c == '%' && i + 2 < uri.size() && IsHex(uri[i + 1]) && IsHex(uri[i + 2]);
        // A space (0x20) becomes %20 from its high and low four bits. In "%41" the percent sign
        // passes as an escape and the digits pass as allowed characters, while "50%" becomes
        // "50%25" because no hex digits follow. Escaping a result again leaves it unchanged.
        if (Allowed(c) || escape) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 0xF];
        }
    }
    return out;
}

}  // namespace Tallmoor
