/*
 * Loads dictionary texts, has a helper parse them and serves the strings by key. ReadData queues a
 * PendingRead and starts an asset load; the load's callback finds that entry by serial, records
 * the outcome and calls Drain, which answers finished reads in request order. An answer runs the
 * helper and queues a success or failure event. The shared state has no lock, so the calls and the
 * load callbacks must stay on one thread.
 */
#include "framework/localization/Localization.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <unordered_map>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/event/EventPool.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "framework/resource/Resource.h"

namespace framework {

bool DefaultLocalizationHelper::ParseData(const std::string&, const std::any&) { return false; }

namespace {

// The flag answered means that the load came back, whatever the outcome; loaded means that it
// brought a text. The field text is meaningful only with loaded, and errorMessage only without it.
struct PendingRead {
    std::uint64_t serial = 0;
    std::string assetName;
    std::any userData;
    bool answered = false;
    bool loaded = false;
    std::string text;
    std::string errorMessage;
    float duration = 0;
};

struct State {
    std::unordered_map<std::string, std::string> dictionary;
    DefaultLocalizationHelper defaultHelper;
    // Not owned: the helper must outlive its use here, or be replaced first. Null selects
    // defaultHelper.
    ILocalizationHelper* helper = nullptr;
    // In request order; answered from the front only.
    std::deque<PendingRead> pending;
    // Reset leaves this running, so a load started before a reset cannot match a read queued after
    // it.
    std::uint64_t nextSerial = 1;
};

State& S() {
    static State s;
    return s;
}

// Runs during static initialization and registers Reset as an engine reset hook, so no one has to
// call an install function.
[[maybe_unused]] const bool hooked = [] {
    engine::Engine::AddResetHook([] { Localization::Reset(); });
    return true;
}();

ILocalizationHelper& Helper() {
    auto& s = S();
    return s.helper ? *s.helper : s.defaultHelper;
}

// Works on a read already taken off the queue. The userData is moved into the event only after
// ParseData has seen it, and a throwing helper leads to the same failure event as one that returns
// false.
void Answer(PendingRead& read) {
    if (!read.loaded) {
        EventPool::Fire(nullptr, LoadDictionaryFailureEventArgs::Create(read.assetName, read.errorMessage,
                                                                        std::move(read.userData)));
        return;
    }
    bool parsed = false;
    std::string error = "Can not parse dictionary '" + read.assetName + "'";
    try {
        parsed = Helper().ParseData(read.text, read.userData);
    } catch (const std::exception& e) {
        error += ": " + std::string(e.what());
        engine::Log::Warning(error);
    } catch (...) {
        engine::Log::Warning(error);
    }
    if (parsed) {
        EventPool::Fire(
            nullptr, LoadDictionarySuccessEventArgs::Create(read.assetName, read.duration, std::move(read.userData)));
    } else {
        EventPool::Fire(nullptr,
                        LoadDictionaryFailureEventArgs::Create(read.assetName, error, std::move(read.userData)));
    }
}

// Answers the reads at the front that have their loads back; a helper that reads again
// or resets while parsing only appends to (or empties) the queue.
void Drain() {
    auto& s = S();
    // If A and then B are requested and B loads first, B stays queued until A has its answer; A's
    // callback then answers both.
    while (!s.pending.empty() && s.pending.front().answered) {
        // Moved out and popped before the answer, because the helper may change the queue and a
        // reference into it could dangle.
        PendingRead read = std::move(s.pending.front());
        s.pending.pop_front();
        Answer(read);
    }
}

// The pointer is good only until its entry leaves the queue, so callbacks keep the serial instead.
PendingRead* Find(std::uint64_t serial) {
    for (auto& r : S().pending) {
        if (r.serial == serial) return &r;
    }
    return nullptr;  // dropped by a reset
}

}  // namespace

void Localization::SetLocalizationHelper(ILocalizationHelper* helper) { S().helper = helper; }

ILocalizationHelper* Localization::GetLocalizationHelper() { return &Helper(); }

void Localization::ReadData(const std::string& dictionaryAssetName, int priority, std::any userData) {
    auto& s = S();
    const std::uint64_t serial = s.nextSerial++;
    PendingRead read;
    read.serial = serial;
    read.assetName = dictionaryAssetName;
    read.userData = std::move(userData);
    // Queued before the load starts, so a callback that runs inside LoadAsset already finds its
    // entry.
    s.pending.push_back(std::move(read));

    LoadAssetCallbacks callbacks;
    callbacks.success = [serial](const std::string&, engine::Asset* asset, float duration, const std::any&) {
        PendingRead* r = Find(serial);
        if (!r) return;
        r->answered = true;
        r->duration = duration;
        // The cast gives null for an asset of another type, which turns the read into a failure.
        if (auto* text = dynamic_cast<engine::TextAsset*>(asset)) {
            r->loaded = true;
            r->text = text->text();
        } else {
            r->errorMessage = "Dictionary '" + r->assetName + "' is not a text";
        }
        // The text is copied; the asset is not kept.
        Resource::UnloadAsset(asset);
        // Comes last because it may remove the entry r points to.
        Drain();
    };
    callbacks.failure = [serial](const std::string&, LoadResourceStatus, const std::string& message, const std::any&) {
        PendingRead* r = Find(serial);
        if (!r) return;
        r->answered = true;
        r->errorMessage = "Can not load dictionary '" + r->assetName + "': " + message;
        Drain();
    };
    Resource::LoadAsset(dictionaryAssetName, engine::TypeOf<engine::TextAsset>(), priority, std::move(callbacks));
}

std::size_t Localization::PendingReadCount() { return S().pending.size(); }

bool Localization::AddRawString(const std::string& key, std::string value) {
    // An existing key keeps its old value, and the result is then false.
    return S().dictionary.emplace(key, std::move(value)).second;
}

bool Localization::HasRawString(const std::string& key) { return S().dictionary.count(key) != 0; }

std::string Localization::GetRawString(const std::string& key) {
    const auto& d = S().dictionary;
    auto it = d.find(key);
    // A missing key gives a visible marker, so "Menu.Start" comes back as "<NoKey>Menu.Start".
    return it == d.end() ? "<NoKey>" + key : it->second;
}

std::string Localization::GetStringList(const std::string& key, const std::vector<engine::FormatArg>& args) {
    const auto& d = S().dictionary;
    auto it = d.find(key);
    if (it == d.end()) return "<NoKey>" + key;
    return engine::FormatList(it->second, args);
}

void Localization::RemoveAllRawStrings() { S().dictionary.clear(); }

std::size_t Localization::DictionaryCount() { return S().dictionary.size(); }

// Reads dropped here get no event, as their callbacks no longer find an entry.
void Localization::Reset() {
    auto& s = S();
    s.dictionary.clear();
    s.pending.clear();
    s.helper = nullptr;
}

}  // namespace framework
