#pragma once
// The root of a main-line level template, and the judge of the level: its named pass
// conditions, its named error marks and the event run when it passes. Level components
// never call each other; their authored events call the sinks below with a condition or
// an error name, and the root decides when the level is passed, tells the manager and the
// play screen, drives the hint of the first open condition in hint mode, and relays sound,
// music, the level description and the hint button for the templates.
//
// Calls on the play screen are skipped when no main-line play screen is open; the
// authored events, the bus events and the manager's pass still happen. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/events/InspectorEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Scripts/Game/Level/ContainsNode.h"
#include "game/Scripts/Game/Level/ErrorNode.h"

namespace engine {
class RectTransform;
}

namespace Tallmoor {

class IGameLevelScreen;

class GameLevel : public engine::MonoBehaviour {
    ENGINE_OBJECT(GameLevel, engine::MonoBehaviour)
public:
    static constexpr float NEXT_BUTTON_DELAY = 0.654321f;

    // Authored: the conditions still to meet, in authored order (the first one's hint is
    // the one shown), the error marks and the pass event.
    std::vector<ContainsNode> containsList;
    std::vector<ErrorNode> errorList;
    engine::InspectorEvent<> passEvent;
    // Hidden from the author; set when the template is loaded (and renumbered), and
    // carried by every instance.
    std::int32_t originIndex = 0;
    std::int32_t index = 0;

    // Run time only. Hint mode: set by the play screen, never cleared by the root.
    bool tips = false;
    // The hint currently shown.
    std::optional<ContainsNode::TipsData> tipsData;
    // The conditions met so far, in the order met.
    std::vector<ContainsNode> finishList;

    // Sinks, for the authored events of the templates.
    // Meets every open condition named `key`; the last one met passes the level.
    void Finish(const std::string& key);
    void FinishFirst();
    void FinishAll();
    // Reopens the first met condition named `key` and puts it first.
    void RevertNode(const std::string& key);
    // A wrong attempt; ignored once the level has passed.
    void Error(const std::string& key);
    // Passes at once, whatever is still open.
    void Pass();
    // The play screen resets the whole level after `delay` seconds of game time.
    void RevertInDelay(float delay);
    // In hint mode: ends the current hint and shows the first open condition's hint.
    void LastTips();
    // In hint mode: ends the current hint and removes the hint views.
    void HideTips();
    // The tick at the object's local position (relative to its parent).
    void ShowYes(engine::Transform* transform);
    void SyncDescHeight(engine::RectTransform* trans);
    void PlayAudioEffect(engine::AudioClip* clip);
    void ContinueAudioMusic(float transitionTime);
    // Fades the music out and stops it; not a hard stop.
    void StopAudioMusic(float transitionTime);
    // These four use the screen among this root's parents.
    void SetLocationToTips(engine::Transform* target);
    void TriggerTips();
    void SetLevelDesc(const std::string& key);
    // Every line feed splits; no piece is dropped or trimmed.
    void SetLevelDescArgs(const std::string& args);

    static void Bind(engine::TypeBuilder<GameLevel>& b);

private:
    // Waits `delay` seconds of scaled game time, then runs `action` once; dies with the
    // instance.
    engine::Routine DelayAction(float delay, std::function<void()> action);
    void Met(ContainsNode node);
    static void RunTipsEvent(const ContainsNode::TipsData& hint, std::size_t which);
    static IGameLevelScreen* Screen();
    IGameLevelScreen* HostScreen() const;
    // Passes so far; a Finish passes only if none happened while it ran.
    int passCount_ = 0;
};

}  // namespace Tallmoor
