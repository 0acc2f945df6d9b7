/*
 * Keeps callbacks until the native side answers and runs each stored one at most once. A request
 * is stored by _AddAction and, for a one-shot kind, its id is then listed with _AddOneshotActioId.
 * _Result parses the message, takes the callback out, notes the ids of its category, runs the
 * callback and last clears the requests the answer settles. Both maps live in one ActionsState,
 * linked just by the id texts and used without locking.
 */
#include "game/sdk/facade/Actions.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/util/Guid.h"
#include "game/tools/Logger.h"

namespace Ombrix {

using Tallmoor::Logger;

struct ActionsState {
    std::unordered_map<std::string, FlattenAction> actions;
    nlohmann::ordered_map<std::string, std::vector<std::string>> oneshotActionIds;

    // A function-local static is built on first use, so callers find it ready whatever the order
    // of static initialisation.
    static ActionsState& Get() {
        static ActionsState state;
        return state;
    }
};

namespace {

// A fresh world is a fresh process: nothing waits from the one before.
[[maybe_unused]] const bool resetRegistered = [] {
    engine::Engine::AddResetHook([] {
        ActionsState::Get().actions.clear();
        ActionsState::Get().oneshotActionIds.clear();
    });
    return true;
}();

}  // namespace

std::unordered_map<std::string, FlattenAction>& Actions::actions() { return ActionsState::Get().actions; }

nlohmann::ordered_map<std::string, std::vector<std::string>>& Actions::oneshotActionIds() {
    return ActionsState::Get().oneshotActionIds;
}

std::string Actions::_AddAction(FlattenAction action) {
    std::string id = engine::Guid::NewGuid();
    actions()[id] = std::move(action);
    return id;
}

void Actions::_AddOneshotActioId(const std::string& category, const std::string& id) {
    oneshotActionIds()[category].push_back(id);
}

std::optional<FlattenAction> Actions::PopActionFromPayload(const CallbackPayload& payload) {
    const auto found = actions().find(payload.identifier);
    if (found == actions().end()) return std::nullopt;
    // Moved out before the erase destroys the slot; as the entry is gone before the callback runs,
    // a repeated message finds nothing to call.
    FlattenAction action = std::move(found->second);
    actions().erase(found);
    return action;
}

std::optional<Actions::Listing> Actions::FindListing(const std::string& identifier) {
    for (const auto& [category, ids] : oneshotActionIds()) {
        // The ids are copied, so ones added later do not show up in the listing.
        if (std::find(ids.begin(), ids.end(), identifier) != ids.end()) return Listing{category, ids};
    }
    return std::nullopt;
}

void Actions::RemoveInvalidCallbacks(const CallbackPayload& payload, const std::optional<Listing>& listedBefore) {
    if (payload.value != "COMPLETE" && payload.value != "REWARD") return;
    if (!listedBefore) return;
    for (const std::string& id : listedBefore->ids) actions().erase(id);
    // Looked up afresh, because the callback may have changed the map since the listing was taken.
    const auto category = oneshotActionIds().find(listedBefore->category);
    if (category == oneshotActionIds().end()) return;
    // Removes just the ids listed earlier: if those were A and B and the callback added C, the
    // list now reads A, B, C and C alone remains.
    std::erase_if(category->second, [&](const std::string& id) {
        return std::find(listedBefore->ids.begin(), listedBefore->ids.end(), id) != listedBefore->ids.end();
    });
    if (category->second.empty()) oneshotActionIds().erase(category);
}

void Actions::_Result(const std::string& text) {
    CallbackPayload payload;
    try {
        payload = CallbackPayload::FromJson(text);
    } catch (const NativeFormatError& e) {
        Logger::Warn(std::string("[Ombrix] Result message dropped: ") + e.what());
        return;
    }
    std::optional<FlattenAction> action = PopActionFromPayload(payload);
    // Taken before the callback runs: what it registers is a new request, not one this
    // answer settles.
    const std::optional<Listing> listed = FindListing(payload.identifier);
    if (action) {
        try {
            action->CallOk(payload.value);
        } catch (const NativeFormatError& e) {
            // The callback is already out of the registry; returning here skips the one-shot
            // clean-up, so the category's other requests keep waiting.
            Logger::Warn(std::string("[Ombrix] Result ") + payload.identifier + " dropped: " + e.what());
            return;
        }
    }
    RemoveInvalidCallbacks(payload, listed);
}

bool Actions::IsWaiting(const std::string& id) { return actions().count(id) > 0; }

std::size_t Actions::WaitingCount() { return actions().size(); }

std::vector<std::string> Actions::OneshotIds(const std::string& category) {
    const auto found = oneshotActionIds().find(category);
    return found != oneshotActionIds().end() ? found->second : std::vector<std::string>{};
}

std::vector<std::string> Actions::Categories() {
    std::vector<std::string> out;
    for (const auto& entry : oneshotActionIds()) out.push_back(entry.first);
    return out;
}

}  // namespace Ombrix
