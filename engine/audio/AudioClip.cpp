/*
 * Turns the JSON text of a clip file into an AudioClip, reading its members through a JsonReader.
 * The clip is filled in field by field and handed out only if every read succeeds; a JsonReadError
 * on the way discards it and becomes the caller's problem text or a logged warning.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AudioClip, "engine.AudioClip")

std::string AudioClip::GetName() const { return name_.empty() ? Asset::GetName() : name_; }

std::unique_ptr<AudioClip> AudioClip::Parse(std::string_view text, const std::string& path, std::string* problem) {
    auto report = [&](const std::string& what) {
        if (problem)
            *problem = what;
        else
            Log::Warning("AudioClip '" + path + "': " + what + "; the clip is not loaded");
        return nullptr;
    };
    auto clip = std::make_unique<AudioClip>();
    try {
        // Kept in a local because the readers below point into it.
        const Json doc = JsonReader::Parse(text);
        const JsonReader root(doc);
        root.ExpectObject();
        clip->name_ = root.String("name");
        // An absent and an empty name both end here: "Sounds/bgm_home.clip" gives "bgm_home".
        if (clip->name_.empty()) clip->name_ = std::filesystem::path(path).stem().string();
        const JsonReader length = root.Member("length");
        clip->length_ = length.Float();
        // Failing through the member's reader puts "$.length" in the message.
        if (clip->length_ < 0) length.Fail("negative length");
        clip->frequency_ = static_cast<int>(root.Integer("frequency", 44100, 1, 768000));
        clip->channels_ = static_cast<int>(root.Integer("channels", 2, 1, 8));
    } catch (const JsonReadError& e) {
        return report(e.what());
    }
    return clip;
}

}  // namespace engine
