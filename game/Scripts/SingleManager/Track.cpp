/*
 * Sends analytics events to four end points through the SDK facade, each with its own parameters
 * and gates. Setup opens the gate that holds back events for all of them; UMENG events also need
 * the privacy setting to be on. A refused event is dropped, not queued. ZK events carry the area
 * and scene last set on the object.
 */
#include "game/Scripts/SingleManager/Track.h"

#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/Logger.h"
#include "game/tools/TimeUtil.h"

namespace Tallmoor {

using Ombrix::EventEndPoint;

void Track::Setup() {
    // Set first, because NoParameterEvent tests the flag and would refuse this event.
    setup = true;
    NoParameterEvent("ProcedurePreload");
}

std::string Track::DayStamp() { return TimeUtil::GetDate() + "-" + std::to_string(TimeUtil::GetDay()); }

bool Track::PassesSetup(const std::string& key) const {
    if (setup) return true;
    Logger::Warn(NOT_SET_UP, key);
    return false;
}

bool Track::PassesPrivacy(const std::string& key) {
    if (PlayerPrefs::PRIVACY->Value()) return true;
    Logger::Warn(NO_PRIVACY, key);
    return false;
}

void Track::Event(const std::string& key, TextMap& parameters) {
    // Stamped before the gates: the caller's map holds "day" whatever happens next.
    parameters["day"] = DayStamp();
    if (!PassesSetup(key) || !PassesPrivacy(key)) return;
    Ombrix::TrackParameters copy;
    for (const auto& [name, value] : parameters) copy.emplace(name, value);
    Ombrix::Ombrix::TrackEvent(EventEndPoint::UMENG, key, copy);
}

void Track::Event(const std::string& key, const std::vector<std::string>& values) {
    TextMap parameters;
    if (values.size() == 1) {
        parameters["position"] = values[0];
    } else if (values.size() >= 2 && values.size() % 2 == 0) {
        // The values "level", "3", "result", "win" give level = 3 and result = win. A repeated
        // name keeps its last value.
        for (std::size_t i = 0; i < values.size(); i += 2) parameters[values[i]] = values[i + 1];
    }
    Event(key, parameters);
}

void Track::NoParameterEvent(const std::string& key) {
    if (!PassesSetup(key) || !PassesPrivacy(key)) return;
    Ombrix::Ombrix::TrackEvent(EventEndPoint::UMENG, key);
}

void Track::ZorvikEvent(const std::string& key, Ombrix::TrackParameters& parameters) {
    // The context goes into the caller's map even when the event is then refused. The position
    // goes along only with a non-empty scene_id.
    parameters["area_id"] = area_id;
    if (scene_id && !scene_id->empty()) {
        parameters["scene_id"] = *scene_id;
        parameters["pos"] = pos;
    }
    if (!PassesSetup(key)) return;
    Ombrix::Ombrix::TrackEvent(EventEndPoint::ZK, key, parameters);
}

void Track::SetZorvikGlobalArgs(std::optional<std::string> areaId, std::optional<std::string> sceneId,
                                std::int32_t position) {
    area_id = std::move(areaId);
    scene_id = std::move(sceneId);
    pos = position;
}

void Track::AdjustEvent(const std::string& key) {
    const std::string* token = GetAdjustEventId(key);
    // The token is looked up first, so a key without one is dropped silently, without the set-up
    // warning.
    if (!token || !PassesSetup(key)) return;
    Ombrix::Ombrix::TrackEvent(EventEndPoint::ADJUST, *token);
}

void Track::FirebaseEvent(const std::string& key) {
    const std::string* id = GetFirebaseEventId(key);
    if (!id || !PassesSetup(key)) return;
    Ombrix::Ombrix::TrackEvent(EventEndPoint::FIREBASE, *id);
}

}  // namespace Tallmoor
