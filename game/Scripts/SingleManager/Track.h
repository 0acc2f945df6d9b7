#pragma once
// The one door for analytics: picks the native SDK's end point, adds what every event of
// that end point carries, applies the set-up and privacy gates, and hands the event to
// Ombrix::TrackEvent. Main loop only.
//
//   Track::Inst()->Event("level_start", {"3"});                 // UMENG, "position" = "3"
//   Ombrix::TrackParameters p{{"time_cost", 12.5f}};
//   Track::Inst()->ZorvikEvent("progre_completed", p);          // ZK, with the context keys
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sdk/facade/TrackValue.h"
#include "game/tools/Single.h"

namespace Tallmoor {

class Track : public Single<Track> {
    friend class Single<Track>;

public:
    // UMENG parameters: texts only, in insertion order.
    using TextMap = nlohmann::ordered_map<std::string, std::string>;

    static constexpr const char* NOT_SET_UP = "埋点未初始化";
    static constexpr const char* NO_PRIVACY = "在没有同意隐私协议前,不上传埋点信息";

    // The set-up gate: opened by Setup, never closed.
    bool setup = false;
    // The context of ZK events, written by the forms and play screens; never reset here.
    std::optional<std::string> area_id;
    std::optional<std::string> scene_id;
    std::int32_t pos = 0;

    // Opens the gate, then sends "ProcedurePreload".
    void Setup() override;

    // UMENG with "day" added to the caller's map (also when the event is refused).
    void Event(const std::string& key, TextMap& parameters);
    void Event(const std::string& key, TextMap&& parameters) { Event(key, parameters); }
    // One value: "position" = value; an even count of two or more: key, value, ... pairs;
    // any other count: no parameters but "day".
    void Event(const std::string& key, const std::vector<std::string>& values);
    void Event(const std::string& key, std::initializer_list<std::string> values) {
        Event(key, std::vector<std::string>(values));
    }
    // UMENG without parameters and without "day".
    void NoParameterEvent(const std::string& key);
    // ZK with "area_id", and "scene_id" and "pos" while a scene is current; no privacy gate.
    void ZorvikEvent(const std::string& key, Ombrix::TrackParameters& parameters);
    void ZorvikEvent(const std::string& key, Ombrix::TrackParameters&& parameters) { ZorvikEvent(key, parameters); }
    void SetZorvikGlobalArgs(std::optional<std::string> area_id, std::optional<std::string> scene_id, std::int32_t pos);
    // ADJUST with the key's token as the event name; a key without a token sends nothing.
    void AdjustEvent(const std::string& key);
    // FIREBASE with the key's id as the event name; a key without an id sends nothing.
    void FirebaseEvent(const std::string& key);

    // None for a key without a row (exact, case-sensitive).
    static const std::string* GetAdjustEventId(std::string_view key);
    static const std::string* GetFirebaseEventId(std::string_view key);

private:
    Track() = default;

    // The install date, "-" and the install day number: "20250826-3".
    static std::string DayStamp();
    // True when the event may go out; otherwise the warning naming the key.
    bool PassesSetup(const std::string& key) const;
    static bool PassesPrivacy(const std::string& key);
};

}  // namespace Tallmoor
