#pragma once
// The registry of callbacks waiting for a result message: GUID text -> callback, plus the
// one-shot categories (request kinds of which one answer settles every waiting request).
// Main thread only: registrations come from the game, results from engine messages.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sdk/facade/CallbackPayload.h"
#include "game/sdk/facade/FlattenAction.h"

namespace Ombrix {

class Actions {
public:
    Actions() = delete;

    // The ids a category listed at one moment.
    struct Listing {
        std::string category;
        std::vector<std::string> ids;
    };

    // Stores the callback under a new GUID and returns its text.
    static std::string _AddAction(FlattenAction action);
    // Appends the id to the category's list, creating the list when missing.
    static void _AddOneshotActioId(const std::string& category, const std::string& id);

    // The callback waiting under the payload's identifier, taken out of the registry.
    static std::optional<FlattenAction> PopActionFromPayload(const CallbackPayload& payload);
    // The first category (in creation order) whose list holds the identifier.
    static std::optional<Listing> FindListing(const std::string& identifier);
    // After a "COMPLETE" or "REWARD" (exact case): drops every id the identifier's category
    // listed before the callback ran, and the category once it lists nothing. Ids the
    // callback registered stay waiting.
    static void RemoveInvalidCallbacks(const CallbackPayload& payload, const std::optional<Listing>& listedBefore);

    // One result message. Text that does not read, or a value the callback cannot read, is
    // one warning; an unknown identifier runs nothing.
    static void _Result(const std::string& text);

    static bool IsWaiting(const std::string& id);
    static std::size_t WaitingCount();
    static std::vector<std::string> OneshotIds(const std::string& category);
    static std::vector<std::string> Categories();

private:
    static std::unordered_map<std::string, FlattenAction>& actions();
    static nlohmann::ordered_map<std::string, std::vector<std::string>>& oneshotActionIds();
};

}  // namespace Ombrix
