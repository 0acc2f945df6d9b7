#include "engine/audio/AudioClip.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AudioClip, "engine.AudioClip")

namespace {

struct ClipError {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, std::string message) { throw ClipError{path, std::move(message)}; }

const Json* Member(const Json& doc, const char* key) {
    const auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
}

double Number(const Json& value, const std::string& path) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) Fail(path, "expected a number");
    return value.get<double>();
}

int Count(const Json& doc, const char* key, int fallback, int minimum, int maximum) {
    const Json* v = Member(doc, key);
    if (!v) return fallback;
    const std::string path = std::string("$.") + key;
    if (!v->is_number_integer()) Fail(path, "expected an integer");
    const auto n = v->get<std::int64_t>();
    if (n < minimum || n > maximum)
        Fail(path, "expected " + std::to_string(minimum) + " to " + std::to_string(maximum));
    return static_cast<int>(n);
}

}  // namespace

std::string AudioClip::GetName() const { return name_.empty() ? Asset::GetName() : name_; }

std::unique_ptr<AudioClip> AudioClip::Parse(std::string_view text, const std::string& path, std::string* problem) {
    auto report = [&](const std::string& what) {
        if (problem) *problem = what;
        else Log::Warning("AudioClip '" + path + "': " + what + "; the clip is not loaded");
        return nullptr;
    };
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        return report(std::string("not valid JSON (") + e.what() + ")");
    }
    auto clip = std::make_unique<AudioClip>();
    try {
        if (!doc.is_object()) Fail("$", "expected an object");
        if (const Json* name = Member(doc, "name")) {
            if (!name->is_string()) Fail("$.name", "expected a string");
            clip->name_ = name->get<std::string>();
        }
        if (clip->name_.empty()) clip->name_ = std::filesystem::path(path).stem().string();
        const Json* length = Member(doc, "length");
        if (!length) Fail("$", "missing \"length\"");
        const double seconds = Number(*length, "$.length");
        if (seconds < 0) Fail("$.length", "negative length");
        clip->length_ = static_cast<float>(seconds);
        clip->frequency_ = Count(doc, "frequency", 44100, 1, 768000);
        clip->channels_ = Count(doc, "channels", 2, 1, 8);
    } catch (const ClipError& e) {
        return report(e.path + ": " + e.message);
    }
    return clip;
}

}  // namespace engine
