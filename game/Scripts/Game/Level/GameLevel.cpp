/*
 * Carries a level from its first met condition to its pass. Finish takes matching conditions out
 * of containsList, and Met runs the event of each, tells the bus and files it in finishList. While
 * conditions remain, LastTips moves the hint on to the new front one; once none is left, Pass runs
 * the pass event, tells the manager and later shows the next button. Authored events may call back
 * into these methods at any of these steps, so state is moved or copied out before an event runs.
 */
#include "game/Scripts/Game/Level/GameLevel.h"

#include <utility>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "engine/util/FormatArg.h"
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"
#include "game/Scripts/Game/Level/GameLevelErrorContainsEvent.h"
#include "game/Scripts/Game/Level/GameLevelFinishContainsEvent.h"
#include "game/Scripts/Game/Level/GameLevelManager.h"
#include "game/Scripts/Game/Level/ILevelScreen.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/tools/EventManager.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(GameLevel, "Tallmoor.GameLevel")

void GameLevel::Bind(engine::TypeBuilder<GameLevel>& b) {
    // The run-time state (tips, tipsData, finishList) is left out of the registered fields.
    b.Field("containsList", &GameLevel::containsList)
        .Field("errorList", &GameLevel::errorList)
        .Field("passEvent", &GameLevel::passEvent)
        .Field("originIndex", &GameLevel::originIndex)
        .Field("index", &GameLevel::index);
    b.Method("Finish", &GameLevel::Finish)
        .Method("FinishFirst", &GameLevel::FinishFirst)
        .Method("FinishAll", &GameLevel::FinishAll)
        .Method("RevertNode", &GameLevel::RevertNode)
        .Method("Error", &GameLevel::Error)
        .Method("Pass", &GameLevel::Pass)
        .Method("RevertInDelay", &GameLevel::RevertInDelay)
        .Method("LastTips", &GameLevel::LastTips)
        .Method("HideTips", &GameLevel::HideTips)
        .Method("ShowYes", &GameLevel::ShowYes)
        .Method("SyncDescHeight", &GameLevel::SyncDescHeight)
        .Method("PlayAudioEffect", &GameLevel::PlayAudioEffect)
        .Method("ContinueAudioMusic", &GameLevel::ContinueAudioMusic)
        .Method("StopAudioMusic", &GameLevel::StopAudioMusic)
        .Method("SetLocationToTips", &GameLevel::SetLocationToTips)
        .Method("TriggerTips", &GameLevel::TriggerTips)
        .Method("SetLevelDesc", &GameLevel::SetLevelDesc)
        .Method("SetLevelDescArgs", &GameLevel::SetLevelDescArgs);
}

IGameLevelScreen* GameLevel::Screen() { return ILevelScreen::Open<IGameLevelScreen>(); }

IGameLevelScreen* GameLevel::HostScreen() const { return ILevelScreen::Host<IGameLevelScreen>(*this); }

void GameLevel::Finish(const std::string& name) {
    // A copy: the name may belong to a condition this call removes.
    const std::string key = name;
    // Lets the outer call notice a pass made by a nested one. With A and B open, an event of A
    // that finishes B empties the list, so the inner call passes and the count goes from 0 to 1;
    // the outer call then sees 1 against its 0 and does not pass again.
    const int passesBefore = passCount_;
    bool removed = false;
    // Authored events run while the list is walked and may change it; the walk goes on
    // from where it stood.
    for (std::size_t i = 0; i < containsList.size();) {
        if (containsList[i].name != key) {
            ++i;
            continue;
        }
        // The condition leaves the list before its event runs, so an event that finishes the same
        // name cannot meet it twice. `i` stays put because the next entry slides into its place:
        // for A, B, A and key A, the first A goes at 0, B is stepped over at 0, and the second A
        // goes at 1.
        ContainsNode node = std::move(containsList[i]);
        containsList.erase(containsList.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        Met(std::move(node));
    }
    // A name that matches nothing stops here; otherwise repeating a name after the last condition
    // was met would pass the level again.
    if (!removed) return;
    if (!containsList.empty()) {
        LastTips();
    } else if (passCount_ == passesBefore) {
        // A condition's own event may already have passed the level; it passes once.
        Pass();
    }
}

void GameLevel::Met(ContainsNode node) {
    // While its own event and the bus event run, the condition is in neither list, so a RevertNode
    // for it from there does not find it.
    node.engineEvent.Invoke();
    EventManager::Inst()->Call(GameLevelFinishContainsEvent(this, node.name));
    // Copied because the node is moved into finishList before the tick is used.
    const ContainsNode::TickData tick = node.tick;
    finishList.push_back(std::move(node));
    if (!tick.show) return;
    if (auto* screen = Screen()) screen->ShowYes(tick.position);
}

// Goes by name, so later conditions that share the first one's name are met as well.
void GameLevel::FinishFirst() {
    if (!containsList.empty()) Finish(containsList.front().name);
}

// The front is read afresh each round because the events run by Finish may change the list.
void GameLevel::FinishAll() {
    while (!containsList.empty()) Finish(containsList.front().name);
}

void GameLevel::RevertNode(const std::string& name) {
    const std::string key = name;
    for (auto it = finishList.begin(); it != finishList.end(); ++it) {
        if (it->name != key) continue;
        ContainsNode node = std::move(*it);
        // The erase invalidates `it`, so the method must return in this pass of the loop. A name
        // met twice therefore needs two calls to reopen both conditions.
        finishList.erase(it);
        containsList.insert(containsList.begin(), std::move(node));
        LastTips();
        return;
    }
}

void GameLevel::Error(const std::string& key) {
    if (containsList.empty()) return;
    EventManager::Inst()->Call(GameLevelErrorContainsEvent(this, key));
    engine::Vector2 position;
    // Searched from the back, so the last authored of several marks with one name wins. An unknown
    // name keeps the default position, which puts the cross at the pointer.
    for (auto it = errorList.rbegin(); it != errorList.rend(); ++it) {
        if (it->name == key) {
            position = it->position;
            break;
        }
    }
    if (auto* screen = Screen()) screen->ShowNo(position);
}

void GameLevel::Pass() {
    ++passCount_;
    passEvent.Invoke();
    HideTips();
    // The manager exists once start-up has run; a level played without it records nothing.
    if (auto* manager = GameLevelManager::SafeInst()) manager->Pass();
    // The screen is looked up when the wait ends, not now, so one closed in the meantime is
    // skipped.
    StartCoroutine(DelayAction(NEXT_BUTTON_DELAY, [] {
        if (auto* screen = Screen()) screen->ShowNextButton();
    }));
}

void GameLevel::RevertInDelay(float delay) {
    StartCoroutine(DelayAction(delay, [] {
        if (auto* screen = Screen()) screen->Revert();
    }));
}

// Both parameters are taken by value so that they live in the coroutine's own frame across the
// wait; references could dangle by then.
engine::Routine GameLevel::DelayAction(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds(delay);
    action();
}

void GameLevel::RunTipsEvent(const ContainsNode::TipsData& hint, std::size_t which) {
    if (!hint.enableEvent) return;
    // A short list is tolerated: with a single event, the start (0) runs it and the end (1) logs a
    // warning.
    if (which >= hint.events.size()) {
        Logger::Warn("GameLevel: a hint with enableEvent has no event " + std::to_string(which) + "; skipped");
        return;
    }
    hint.events[which].Invoke();
}

void GameLevel::LastTips() {
    if (!tips) return;
    if (tipsData) {
        // Taken out first: the end event may start another hint.
        const ContainsNode::TipsData ended = std::move(*tipsData);
        tipsData.reset();
        RunTipsEvent(ended, 1);
    }
    if (containsList.empty()) return;
    const ContainsNode& first = containsList.front();
    // Hints returns a copy, so the start event below may change containsList without invalidating
    // what is then handed to the screen.
    std::vector<ContainsNode::TipsData> hints = first.Hints();
    if (hints.empty()) {
        Logger::Warn("GameLevel: condition '" + first.name + "' has multipleTips but no hint; none shown");
        return;
    }
    // Only the first of several hints runs its events.
    tipsData = hints.front();
    RunTipsEvent(hints.front(), 0);
    if (auto* screen = Screen()) screen->ShowTips(hints);
}

void GameLevel::HideTips() {
    if (!tips) return;
    if (tipsData) {
        // A copy keeps the running event alive if it resets or replaces tipsData.
        const ContainsNode::TipsData current = *tipsData;
        RunTipsEvent(current, 1);
    }
    if (auto* screen = Screen()) screen->HideTips();
}

void GameLevel::ShowYes(engine::Transform* transform) {
    if (!transform) return;
    const engine::Vector3 p = transform->localPosition();
    if (auto* screen = Screen()) screen->ShowYes({p.x, p.y});
}

void GameLevel::SyncDescHeight(engine::RectTransform* trans) {
    if (auto* screen = Screen()) screen->SyncDescHeight(trans);
}

void GameLevel::PlayAudioEffect(engine::AudioClip* clip) {
    if (auto* audio = AudioManager::Inst()) audio->PlayEffect(engine::Ref<engine::AudioClip>(clip));
}

void GameLevel::ContinueAudioMusic(float transitionTime) {
    if (auto* audio = AudioManager::Inst()) audio->ContinueMusic(transitionTime);
}

void GameLevel::StopAudioMusic(float transitionTime) {
    if (auto* audio = AudioManager::Inst()) audio->PauseMusic(transitionTime);
}

void GameLevel::SetLocationToTips(engine::Transform* target) {
    IGameLevelScreen* screen = HostScreen();
    engine::Button* button = screen ? screen->TipsButton() : nullptr;
    // World positions are used, so the target and the button may sit under different parents.
    if (target && button) target->SetPosition(button->transform()->position());
}

void GameLevel::TriggerTips() {
    IGameLevelScreen* screen = HostScreen();
    // Raises the button's own click event, so its listeners run as they would for a press.
    if (engine::Button* button = screen ? screen->TipsButton() : nullptr) button->onClick.Invoke();
}

void GameLevel::SetLevelDesc(const std::string& key) {
    IGameLevelScreen* screen = HostScreen();
    if (LocalizationText* text = screen ? screen->LevelDescText() : nullptr) text->SetPath(key);
}

void GameLevel::SetLevelDescArgs(const std::string& args) {
    std::vector<engine::FormatArg> pieces;
    std::size_t start = 0;
    // "3\n\n7" gives the three pieces "3", "" and "7". An empty string gives one empty piece, and
    // a line feed at the end adds an empty last piece.
    for (;;) {
        const std::size_t end = args.find('\n', start);
        pieces.emplace_back(args.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    IGameLevelScreen* screen = HostScreen();
    if (LocalizationText* text = screen ? screen->LevelDescText() : nullptr) text->SetArgs(std::move(pieces));
}

}  // namespace Tallmoor
