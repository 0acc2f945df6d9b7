/*
 * Plays the delivery service by keeping lists of retrievals, bundle loads and prompts that advance
 * only when Step runs. A Java call adds a record to its list and returns an object sharing that
 * record; Step changes the record, and the caller sees the change by polling the object. Install
 * has to come first, since it loads the known packs and registers the classes. The lists, the
 * known packs and the installed set live in one State behind one mutex, while the pack files lie
 * in a folder per pack under the persistent data path.
 */
#include "device/assetpacks/AssetPackService.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "device/Phone.h"
#include "device/SimulatedClass.h"
#include "device/SimulatedObject.h"
#include "engine/android/AssetPacks.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaNames.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace device {

namespace {

using engine::android::AssetPackError;
using engine::android::AssetPackStatus;
using engine::android::JavaBridge;
using engine::android::JavaNames;
using engine::android::JavaType;
using engine::android::JavaValue;

constexpr int CONFIRM_ACCEPTED = 1;
constexpr int CONFIRM_DENIED = 2;

// Finds the error by comparing the name with the text of each enum value from 0 up to
// InternalError, so a new error has to be placed before InternalError to be found. An empty name
// means no error; an unknown one warns and becomes InternalError.
AssetPackError ErrorNamed(const std::string& name) {
    if (name.empty()) return AssetPackError::NoError;
    for (int i = 0; i <= static_cast<int>(AssetPackError::InternalError); ++i) {
        const auto error = static_cast<AssetPackError>(i);
        if (name == engine::android::ToString(error)) return error;
    }
    engine::Log::Warning("Asset pack script: unknown error '" + name + "'; InternalError");
    return AssetPackError::InternalError;
}

// Shared by the list that Step works through and the Java object the caller polls. The script is a
// copy taken at the request, so later changes to the pack table do not alter a running download.
struct Retrieval {
    std::string pack;
    AssetPackDownloadScript script;
    bool known = true;
    // Index of the next entry of the progress list, not a count of all frames; frames spent
    // waiting do not move it.
    std::size_t frame = 0;
    bool started = false;  // past any status that holds it
    bool cancelRequested = false;
    bool done = false;
    float progress = 0;
    AssetPackStatus status = AssetPackStatus::Pending;
    AssetPackError error = AssetPackError::NoError;
};

struct BundleLoad {
    std::string pack;
    int framesLeft = 1;
    // The error name from the script, turned into the result only when the load ends.
    std::string error;
    bool done = false;
    AssetPackError result = AssetPackError::NoError;
    std::string folder;
};

struct Confirmation {
    int framesLeft = 1;
    std::string answer;
    bool done = false;
    // Stays 0 until the prompt is answered, and also when the answer is an error name; otherwise
    // one of the CONFIRM values.
    int result = 0;
    AssetPackError error = AssetPackError::NoError;
};

// The mutex guards all the other members. The helpers that take a State reference do not lock, so
// their callers must already hold it.
struct State {
    std::recursive_mutex mutex;
    std::map<std::string, AssetPackScript> packs;
    std::filesystem::path source;
    std::set<std::string> installed;
    std::vector<std::shared_ptr<Retrieval>> retrievals;
    std::vector<std::shared_ptr<BundleLoad>> bundles;
    std::vector<std::shared_ptr<Confirmation>> confirmations;
    int confirmationsShown = 0;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path Storage() { return engine::Application::persistentDataPath() / "asset_packs"; }

// Copies the pack's content onto the device; a pack without content holds nothing.
void InstallPack(State& s, const std::string& pack) {
    // The pack counts as installed from here on, whatever becomes of the files: if the content is
    // missing or the copy fails, its folder is merely empty or incomplete.
    s.installed.insert(pack);
    const auto target = Storage() / pack;
    std::error_code ec;
    // The old folder goes first so that files of an earlier install cannot mix with the new ones.
    // The error code keeps a missing folder or a file system failure from throwing.
    std::filesystem::remove_all(target, ec);
    std::filesystem::create_directories(target, ec);
    std::filesystem::path from;
    // The pack's own content folder wins over the common source; with source "packs" and no
    // content, pack "a" is copied from "packs/a".
    if (auto it = s.packs.find(pack); it != s.packs.end() && !it->second.content.empty())
        from = it->second.content;
    else if (!s.source.empty())
        from = s.source / pack;
    if (from.empty() || !std::filesystem::is_directory(from, ec)) return;
    std::filesystem::copy(from, target, std::filesystem::copy_options::recursive, ec);
    if (ec)
        engine::Log::Warning("Asset pack '" + pack + "' could not be copied from " + from.string() + ": " +
                             ec.message());
}

std::shared_ptr<SimulatedObject> MakeRetrievalObject(std::shared_ptr<Retrieval> r) {
    auto object = std::make_shared<SimulatedObject>("com.tallmoor.engine.AssetPackRequest");
    object->Method("isDone", {}, [r](const JavaArgs&) { return JavaValue(r->done); })
        .Method("getDownloadProgress", {}, [r](const JavaArgs&) { return JavaValue(r->progress); })
        .Method("getStatus", {}, [r](const JavaArgs&) { return JavaValue(static_cast<int>(r->status)); })
        .Method("getError", {}, [r](const JavaArgs&) { return JavaValue(static_cast<int>(r->error)); })
        .Method("attemptCancel", {}, [r](const JavaArgs&) {
            // Only a mark: the status turns to Canceled at the next Step, and a request that is
            // already done keeps its outcome.
            if (!r->done) r->cancelRequested = true;
            return JavaValue();
        });
    return object;
}

std::shared_ptr<SimulatedObject> MakeBundleObject(std::shared_ptr<BundleLoad> b) {
    auto object = std::make_shared<SimulatedObject>("com.tallmoor.engine.AssetBundleRequest");
    // A bundle load has no steps in between, so its progress jumps from 0 to 1 when it ends, on
    // failure as well.
    object->Method("isDone", {}, [b](const JavaArgs&) { return JavaValue(b->done); })
        .Method("getDownloadProgress", {}, [b](const JavaArgs&) { return JavaValue(b->done ? 1.0f : 0.0f); })
        .Method("getError", {}, [b](const JavaArgs&) { return JavaValue(static_cast<int>(b->result)); })
        .Method("getBundleFolder", {}, [b](const JavaArgs&) { return JavaValue(b->folder); });
    return object;
}

std::shared_ptr<SimulatedObject> MakeConfirmationObject(std::shared_ptr<Confirmation> c) {
    auto object = std::make_shared<SimulatedObject>("com.tallmoor.engine.AssetPackConfirmation");
    object->Method("isDone", {}, [c](const JavaArgs&) { return JavaValue(c->done); })
        .Method("getError", {}, [c](const JavaArgs&) { return JavaValue(static_cast<int>(c->error)); })
        .Method("getResult", {}, [c](const JavaArgs&) { return JavaValue(c->result); });
    return object;
}

// Decides nothing about the outcome. An unknown or already installed pack also gets a pending
// request, which is settled at the next Step, so callers meet the same asynchronous flow in each
// case.
JavaValue Retrieve(const std::string& pack) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto r = std::make_shared<Retrieval>();
    r->pack = pack;
    if (auto it = s.packs.find(pack); it != s.packs.end())
        r->script = it->second.download;
    else
        r->known = false;
    s.retrievals.push_back(r);
    return JavaValue(MakeRetrievalObject(r));
}

JavaValue LoadBundle(const std::string& pack) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto b = std::make_shared<BundleLoad>();
    b->pack = pack;
    if (auto it = s.packs.find(pack); it != s.packs.end()) {
        // At least one frame, so a script value of 0 still ends the load in a Step and not inside
        // this call.
        b->framesLeft = std::max(1, it->second.bundleFrames);
        b->error = it->second.bundleError;
    }
    s.bundles.push_back(b);
    return JavaValue(MakeBundleObject(b));
}

JavaValue Confirm() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto c = std::make_shared<Confirmation>();
    // The prompt answers for the first download that waits for Wi-Fi (they share one prompt).
    std::string answer = "Accepted";
    // With no download waiting for Wi-Fi, the prompt is accepted after one frame.
    int frames = 1;
    for (const auto& r : s.retrievals) {
        if (!r->done && r->status == AssetPackStatus::WaitingForWifi) {
            answer = r->script.confirmation;
            frames = r->script.confirmationFrames;
            break;
        }
    }
    c->answer = answer;
    c->framesLeft = std::max(1, frames);
    s.confirmations.push_back(c);
    ++s.confirmationsShown;
    return JavaValue(MakeConfirmationObject(c));
}

int Reachability() {
    const std::string network = Phone::Script().assetPacks.network;
    if (network == "none") return 0;
    if (network == "carrier") return 1;
    if (network == "local") return 2;
    engine::Log::Warning("Phone script: network '" + network + "' is not none, carrier or local; none");
    return 0;
}

// Moves one request on by one frame; the caller holds the lock. The checks run in order of
// precedence: cancel, unknown pack, already installed, holding status, progress, end. With the
// default script the first four steps report 0.25, 0.5, 0.75 and 1, and the fifth completes the
// request and installs the pack.
void StepRetrieval(State& s, Retrieval& r) {
    if (r.cancelRequested) {
        r.done = true;
        r.status = AssetPackStatus::Canceled;
        r.error = AssetPackError::Canceled;
        return;
    }
    if (!r.known) {
        r.done = true;
        r.status = AssetPackStatus::Failed;
        r.error = AssetPackError::PackUnavailable;
        return;
    }
    // Covers a pack that was there before the request and one that arrived meanwhile, for example
    // through a second request for the same pack, even if this one is still waiting.
    if (s.installed.count(r.pack)) {
        r.done = true;
        r.progress = 1;
        r.status = AssetPackStatus::Completed;
        return;
    }
    // A held request returns here on each step. An accepted prompt sets started for those waiting
    // for Wi-Fi; RequiresUserConfirmation ends only by a cancel or by the pack being installed
    // some other way.
    if (!r.started) {
        if (r.script.status == "WaitingForWifi") {
            r.status = AssetPackStatus::WaitingForWifi;
            return;
        }
        if (r.script.status == "RequiresUserConfirmation") {
            r.status = AssetPackStatus::RequiresUserConfirmation;
            return;
        }
        r.started = true;
    }
    if (r.frame < r.script.progress.size()) {
        r.progress = std::clamp(r.script.progress[r.frame++], 0.0f, 1.0f);
        r.status = AssetPackStatus::Downloading;
        return;
    }
    // A hanging download keeps its last progress and status, yet can still be canceled because
    // that check comes first.
    if (!r.script.finishes) return;
    r.done = true;
    r.error = ErrorNamed(r.script.error == "NoError" ? "" : r.script.error);
    if (r.error == AssetPackError::NoError) {
        r.progress = 1;
        r.status = AssetPackStatus::Completed;
        InstallPack(s, r.pack);
    } else {
        r.status = AssetPackStatus::Failed;
    }
}

}  // namespace

// The state is rebuilt in a block of its own, so the lock is released before the bridge is called.
// Clearing the installed set comes before the loop because the loop fills it again from the
// present packs.
void AssetPackService::Install(const AssetPackPhoneScript& script) {
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.packs = script.packs;
        s.source = script.source;
        s.installed.clear();
        s.retrievals.clear();
        s.bundles.clear();
        s.confirmations.clear();
        s.confirmationsShown = 0;
        for (const auto& [name, pack] : s.packs) {
            if (pack.present) InstallPack(s, name);
        }
    }
    constexpr JavaType STR = JavaType::String;
    auto service = std::make_shared<SimulatedClass>(JavaNames::ASSET_PACK_SERVICE);
    service
        ->Method("isPackDownloaded", {STR}, [](const JavaArgs& a) { return JavaValue(IsInstalled(a[0].AsString())); })
        .Method("retrieveAsync", {STR}, [](const JavaArgs& a) { return Retrieve(a[0].AsString()); })
        .Method("loadAssetBundle", {STR}, [](const JavaArgs& a) { return LoadBundle(a[0].AsString()); })
        .Method("requestCellularDataConfirmation", {}, [](const JavaArgs&) { return Confirm(); });
    JavaBridge::RegisterClass(service->ClassName(), service);

    auto network = std::make_shared<SimulatedClass>(JavaNames::NETWORK_STATE);
    network->Method("getInternetReachability", {}, [](const JavaArgs&) { return JavaValue(Reachability()); });
    JavaBridge::RegisterClass(network->ClassName(), network);
}

// The order matters. Prompts go first, so an accepted one lets its downloads report progress in
// the same frame; bundles go last, so a load ending in this frame finds a pack that was installed
// just before it.
void AssetPackService::Step() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.retrievals.empty() && s.bundles.empty() && s.confirmations.empty()) return;
    for (const auto& c : s.confirmations) {
        // The count drops before the test, so 1 answers at the first Step and 3 at the third.
        if (c->done || --c->framesLeft > 0) continue;
        c->done = true;
        if (c->answer == "Accepted" || c->answer == "Denied") {
            c->result = c->answer == "Accepted" ? CONFIRM_ACCEPTED : CONFIRM_DENIED;
        } else {
            c->error = ErrorNamed(c->answer);
        }
        // A denied or failed prompt leaves the downloads waiting, and a later prompt can still
        // release them.
        if (c->result != CONFIRM_ACCEPTED) continue;
        // One acceptance releases every waiting download, not just the one whose script gave the
        // answer.
        for (const auto& r : s.retrievals) {
            if (!r->done && r->status == AssetPackStatus::WaitingForWifi) {
                r->started = true;
                r->status = AssetPackStatus::Pending;
            }
        }
    }
    std::erase_if(s.confirmations, [](const auto& c) { return c->done; });
    // Done requests leave the list; their objects keep answering the caller.
    for (const auto& r : s.retrievals) StepRetrieval(s, *r);
    std::erase_if(s.retrievals, [](const auto& r) { return r->done; });
    for (const auto& b : s.bundles) {
        if (--b->framesLeft > 0) continue;
        b->done = true;
        // A missing pack outranks the scripted error, which applies to installed packs only.
        if (!s.installed.count(b->pack)) {
            b->result = AssetPackError::PackUnavailable;
        } else if (!b->error.empty() && b->error != "NoError") {
            b->result = ErrorNamed(b->error);
        } else {
            b->folder = InstalledFolder(b->pack).generic_string();
        }
    }
    std::erase_if(s.bundles, [](const auto& b) { return b->done; });
}

// Known packs and the count of prompts shown are kept as well. An object whose unfinished request
// is dropped here stays as it was, since Step no longer reaches it.
void AssetPackService::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.retrievals.clear();
    s.bundles.clear();
    s.confirmations.clear();
}

bool AssetPackService::IsInstalled(const std::string& packName) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.installed.count(packName) > 0;
}

void AssetPackService::SetInstalled(const std::string& packName, bool installed) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (installed) {
        // Installing a pack that is already there copies its content afresh.
        InstallPack(s, packName);
    } else {
        s.installed.erase(packName);
        std::error_code ec;
        std::filesystem::remove_all(InstalledFolder(packName), ec);
    }
}

std::filesystem::path AssetPackService::InstalledFolder(const std::string& packName) { return Storage() / packName; }

std::size_t AssetPackService::RequestsInFlight() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Counts pack retrievals only; bundle loads and prompts are left out.
    return s.retrievals.size();
}

int AssetPackService::ConfirmationsShown() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.confirmationsShown;
}

}  // namespace device
