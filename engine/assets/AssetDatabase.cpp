/*
 * Loads assets by path and owns them in one cache. A request is normalized and looked up; on a
 * miss the bytes come from the first root holding the file, and a loader chosen by type, then by
 * extension, turns them into an object, with plain text as the fallback. Asynchronous requests
 * wait in a queue that one posted Serve call answers through the same Resolve. All of it shares a
 * single state object without locks, so it belongs to the main thread; LoadAssetAsync alone
 * forwards calls from other threads. Asset pointers handed out stay valid until an unload or
 * Reset.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/assets/PrefabAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

// One object made from a file. The same path can have several, told apart by the type whose loader
// made them.
struct Entry {
    const TypeInfo* loaderType = nullptr;  // none: the file's own asset
    std::unique_ptr<Asset> asset;
};

struct Request {
    std::string path;
    // Kept as a pointer, so the TypeInfo must outlive the wait in the queue.
    const TypeInfo* type = nullptr;
    int priority = 0;
    AssetLoadCallbacks callbacks;
    double requestedAt = 0;
};

struct State {
    std::vector<std::filesystem::path> roots;  // empty: Application::dataPath() alone
    std::map<std::string, AssetLoader> byExtension;
    std::unordered_map<const TypeInfo*, AssetLoader> byType;
    // Keyed by normalized path. A file loaded both as a plain Asset and as a type with its own
    // loader has two entries here.
    std::map<std::string, std::vector<Entry>, std::less<>> cache;
    std::vector<Request> pending;
    // True while a Serve call is waiting, so that many requests in one frame share one call.
    bool servePosted = false;
    bool locatorPlugged = false;

    State() { byExtension[".prefab"] = &PrefabAsset::Load; }
};

State& S() {
    // Built on first use, so static initializers in other files can already register loaders.
    static State s;
    return s;
}

std::string Quoted(std::string_view path) { return "Asset '" + std::string(path) + "'"; }

std::string LowerExtension(std::string_view path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Lowercase to match the keys RegisterLoader stores. The unsigned char matters: tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// The path as the cache keys it, or why it names no file under the root.
std::optional<std::string> Normalize(std::string_view path, std::string& error) {
    std::string p(path);
    // Done before the checks below, so "..\x" is recognized as leaving the folder on platforms
    // where a backslash is no separator.
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty()) {
        error = "The asset path is empty.";
        return std::nullopt;
    }
    const std::filesystem::path fp(p);
    // On Windows a path such as "/x" has no drive and is not absolute, hence the separate test.
    bool escapes = fp.is_absolute() || p.front() == '/';
    // Runs on the path before it is normalized, so "a/../b" is refused too, although it would stay
    // inside.
    for (const auto& part : fp) escapes = escapes || part == "..";
    if (escapes) {
        error = Quoted(p) + " is not a path inside the asset folder.";
        return std::nullopt;
    }
    // "Assets/./a.json" and "Assets/a.json" are one asset.
    return fp.lexically_normal().generic_string();
}

// The pointer goes stale as soon as the path's entry list grows or shrinks; use it at once.
Entry* FindEntry(const std::string& path, const TypeInfo* loaderType) {
    auto it = S().cache.find(path);
    if (it == S().cache.end()) return nullptr;
    for (auto& e : it->second) {
        if (e.loaderType == loaderType && e.asset) return &e;
    }
    return nullptr;
}

// Matches the exact type only, not its bases. The result both selects the loader and identifies
// the cache entry; null means the file's own asset.
const TypeInfo* LoaderTypeFor(const TypeInfo& type) { return S().byType.count(&type) ? &type : nullptr; }

AssetResult Failure(AssetStatus status, std::string message) {
    AssetResult r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

// A mismatch fails this request only: the asset stays cached, and a later request for a fitting
// type gets it.
AssetResult Checked(Asset* asset, const TypeInfo& type) {
    if (!asset->GetType().IsA(type)) {
        return Failure(AssetStatus::TypeError,
                       Quoted(asset->path()) + " is a " + asset->GetType().Name() + ", not a " + type.Name() + ".");
    }
    AssetResult r;
    r.asset = asset;
    return r;
}

void PlugLocator();

// The one path behind synchronous, asynchronous and template loads. Failures are not cached, so
// the next request tries the file again.
AssetResult Resolve(std::string_view rawPath, const TypeInfo& type) {
    PlugLocator();
    std::string error;
    const auto path = Normalize(rawPath, error);
    if (!path) return Failure(AssetStatus::NotExist, error);
    const TypeInfo* loaderType = LoaderTypeFor(type);
    if (Entry* e = FindEntry(*path, loaderType)) return Checked(e->asset.get(), type);

    AssetBytes file = AssetDatabase::ReadBytes(*path);
    if (!file.ok) return Failure(file.status, file.message);

    // A copy: a loader may register loaders.
    AssetLoader loader;
    // A type's loader outranks the extension: with one registered for the requested type, even a
    // ".prefab" goes through it, while a request for plain Asset uses the extension's loader.
    if (loaderType) {
        loader = S().byType.at(loaderType);
    } else if (auto it = S().byExtension.find(LowerExtension(*path)); it != S().byExtension.end()) {
        loader = it->second;
    }
    AssetLoadResult made;
    // An exception becomes a failed result, so one broken file cannot cut short the batch in
    // Serve.
    try {
        made = loader ? loader(*path, file.bytes)
                      : AssetLoadResult::Loaded(std::make_unique<TextAsset>(std::move(file.bytes)));
    } catch (const std::exception& ex) {
        made = AssetLoadResult::Failed(AssetStatus::AssetError, ex.what());
    } catch (...) {
        made = AssetLoadResult::Failed(AssetStatus::AssetError, "unknown exception");
    }
    // Checked dereferences the asset, so success without one has to become a failure here.
    if (made.status == AssetStatus::Success && !made.asset) {
        made = AssetLoadResult::Failed(AssetStatus::AssetError, "the loader gave no asset");
    }
    if (made.status != AssetStatus::Success || !made.asset) {
        if (made.status == AssetStatus::Success) made.status = AssetStatus::AssetError;
        return Failure(made.status, Quoted(*path) + " could not be loaded: " + made.message);
    }
    // Set before Checked, whose error message quotes the asset's path.
    made.asset->SetPath(*path);
    // Taken before ownership moves into the cache; the object itself stays in place when the entry
    // list reallocates.
    Asset* asset = made.asset.get();
    S().cache[*path].push_back(Entry{loaderType, std::move(made.asset)});
    return Checked(asset, type);
}

void Serve() {
    // Cleared first, so a request made by one of the callbacks below posts a new Serve.
    S().servePosted = false;
    std::vector<Request> batch;
    // Callbacks may queue more requests; after the swap those land in the next batch and not in
    // the vector being walked.
    batch.swap(S().pending);
    // Higher priority first, equal ones in request order: priorities 0, 5, 0 are served as second,
    // first, third.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Request& a, const Request& b) { return a.priority > b.priority; });
    for (auto& request : batch) {
        const AssetResult r = Resolve(request.path, *request.type);
        // Measured from the request, so the wait in the queue is included.
        const auto duration = static_cast<float>(Time::realtimeSinceStartupAsDouble() - request.requestedAt);
        if (r.asset) {
            // Without a success callback the load still fills the cache, which serves as a
            // preload.
            if (request.callbacks.success) {
                GuardedCall("AssetDatabase.LoadAssetAsync", [&] { request.callbacks.success(r.asset, duration); });
            }
        } else if (request.callbacks.failure) {
            GuardedCall("AssetDatabase.LoadAssetAsync", [&] { request.callbacks.failure(r.status, r.message); });
        } else {
            Log::Warning(r.message);
        }
    }
}

void PlugLocator() {
    if (S().locatorPlugged) return;
    // Once plugged, a locator set by other code is not replaced until Reset clears this flag.
    S().locatorPlugged = true;
    Template::SetAssetLocator({
        [](const std::string& path, const TypeInfo& expected) -> Object* {
            // The reader checks the type and says so; a field typed as any object still
            // gets the file's own asset.
            const TypeInfo& type = AssetDatabase::HasLoader(expected) ? expected : TypeOf<Asset>();
            // The asset is null when the load fails; the status and message are dropped here.
            return AssetDatabase::LoadAsset(path, type).asset;
        },
        [](const Object& object) -> std::string {
            const auto* asset = dynamic_cast<const Asset*>(&object);
            return asset ? asset->path() : std::string();
        },
    });
}

// The value is unused; its initializer runs at program start and registers the hook.
[[maybe_unused]] const bool hooked = [] {
    Engine::AddResetHook([] { AssetDatabase::Reset(); });
    return true;
}();

}  // namespace

const char* ToString(AssetStatus status) {
    switch (status) {
        case AssetStatus::Success: return "Success";
        case AssetStatus::NotExist: return "NotExist";
        case AssetStatus::TypeError: return "TypeError";
        case AssetStatus::AssetError: return "AssetError";
    }
    return "AssetError";
}

void AssetDatabase::SetRoot(std::filesystem::path root) { SetRoots({std::move(root)}); }

void AssetDatabase::SetRoots(std::vector<std::filesystem::path> roots) {
    // The cache is left alone: a path already loaded keeps giving the object from the earlier
    // roots.
    S().roots = std::move(roots);
    PlugLocator();
}

void AssetDatabase::AddRoot(std::filesystem::path root) {
    // Starts from Roots(), not the stored list: when none is set, the data path must be written in
    // explicitly, or the new root would replace it.
    auto roots = Roots();
    const auto wanted = root.lexically_normal();
    for (const auto& r : roots) {
        // Compared in normalized form, so "packs/./a" is not added beside "packs/a", and opening a
        // bundle repeatedly adds its folder once.
        if (r.lexically_normal() == wanted) return;
    }
    roots.push_back(std::move(root));
    SetRoots(std::move(roots));
}

std::filesystem::path AssetDatabase::Root() { return S().roots.empty() ? Application::dataPath() : S().roots.front(); }

std::vector<std::filesystem::path> AssetDatabase::Roots() {
    return S().roots.empty() ? std::vector<std::filesystem::path>{Application::dataPath()} : S().roots;
}

// The first root holding the path wins. When none does, the result is the path under the first
// root, which still gives error messages a file to name.
std::string AssetDatabase::FullPath(std::string_view path) {
    const std::string relative(path);
    std::error_code ec;
    for (const auto& root : S().roots) {
        const auto file = root / relative;
        if (std::filesystem::exists(file, ec)) return file.generic_string();
    }
    return (Root() / relative).generic_string();
}

std::string AssetDatabase::AssetPathOf(std::string_view fullPath) {
    const auto file = std::filesystem::path(std::string(fullPath)).lexically_normal();
    for (const auto& root : Roots()) {
        const auto rel = file.lexically_relative(root.lexically_normal());
        // A file outside the root comes out with a leading "..": "/other/a.json" against "/data"
        // is "../other/a.json". "/data/Assets/a.json" gives "Assets/a.json".
        if (rel.empty() || rel == "." || *rel.begin() == "..") continue;
        return rel.generic_string();
    }
    return {};
}

bool AssetDatabase::HasAsset(std::string_view path) {
    std::string error;
    const auto p = Normalize(path, error);
    if (!p) return false;
    std::error_code ec;
    // Asks the disk, not the cache; a folder at the path does not count.
    return std::filesystem::is_regular_file(FullPath(*p), ec);
}

Asset* AssetDatabase::FindLoaded(std::string_view path, const TypeInfo& type) {
    std::string error;
    const auto p = Normalize(path, error);
    if (!p) return nullptr;
    // Uses the same loader choice as LoadAsset, so it finds just the object such a request would
    // return, and never loads one.
    Entry* e = FindEntry(*p, LoaderTypeFor(type));
    return e && e->asset->GetType().IsA(type) ? e->asset.get() : nullptr;
}

std::size_t AssetDatabase::LoadedCount() {
    std::size_t n = 0;
    // Counts objects, not paths: a file loaded for two loader types counts twice.
    for (const auto& [path, entries] : S().cache) n += entries.size();
    return n;
}

AssetResult AssetDatabase::LoadAsset(std::string_view path, const TypeInfo& type) { return Resolve(path, type); }

void AssetDatabase::LoadAssetAsync(std::string path, const TypeInfo& type, int priority, AssetLoadCallbacks callbacks) {
    if (!MainThread::IsMainThread()) {
        // The database is the main thread's; a request from elsewhere joins it there.
        MainThread::Post([path = std::move(path), &type, priority, callbacks = std::move(callbacks)]() mutable {
            LoadAssetAsync(std::move(path), type, priority, std::move(callbacks));
        });
        return;
    }
    PlugLocator();
    S().pending.push_back(
        Request{std::move(path), &type, priority, std::move(callbacks), Time::realtimeSinceStartupAsDouble()});
    if (!S().servePosted) {
        // Posted actions run at the start of the next frame; one posted while the inbox
        // drains waits for the frame after, so no answer comes inside its own request.
        S().servePosted = true;
        MainThread::Post(&Serve);
    }
}

// Requests in a batch that Serve has taken no longer count, even if unanswered.
std::size_t AssetDatabase::PendingCount() { return S().pending.size(); }

AssetBytes AssetDatabase::ReadBytes(std::string_view path) {
    AssetBytes out;
    std::string error;
    const auto p = Normalize(path, error);
    if (!p) {
        out.status = AssetStatus::NotExist;
        out.message = error;
        return out;
    }
    const std::string full = FullPath(*p);
    std::error_code ec;
    // Tested apart from opening, so a missing file or a folder reports NotExist and an unreadable
    // file AssetError.
    if (!std::filesystem::is_regular_file(full, ec)) {
        out.status = AssetStatus::NotExist;
        out.message = Quoted(*p) + " does not exist (no file " + full + ").";
        return out;
    }
    std::ifstream in(full, std::ios::binary);
    if (in) out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        // Drops a partial read, so a failed result carries no bytes.
        out.bytes.clear();
        out.status = AssetStatus::AssetError;
        out.message = Quoted(*p) + " cannot be read (" + full + ").";
        return out;
    }
    out.ok = true;
    return out;
}

// Removes every object made from the path, whichever loader made it, even while handles still
// refer to it.
bool AssetDatabase::UnloadAsset(std::string_view path) {
    std::string error;
    const auto p = Normalize(path, error);
    if (!p) return false;
    auto it = S().cache.find(*p);
    if (it == S().cache.end()) return false;
    // Out of the cache first: a destructor must not find a half-removed entry.
    auto entries = std::move(it->second);
    S().cache.erase(it);
    return !entries.empty();
}

// Searches by address through the whole cache and removes that object alone; others made from the
// same path stay.
bool AssetDatabase::UnloadAsset(const Asset* asset) {
    if (!asset) return false;
    for (auto it = S().cache.begin(); it != S().cache.end(); ++it) {
        auto& entries = it->second;
        auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.asset.get() == asset; });
        if (e == entries.end()) continue;
        // Held until the return, so the destructor runs after the cache is consistent again.
        std::unique_ptr<Asset> gone = std::move(e->asset);
        entries.erase(e);
        if (entries.empty()) S().cache.erase(it);
        return true;
    }
    return false;
}

std::size_t AssetDatabase::UnloadUnused() {
    // Collects the assets and destroys them when the function returns, after the walk. An asset
    // held only by one of these still has a handle during the walk, so it goes on a later call.
    // Raw pointers do not keep an asset.
    std::vector<std::unique_ptr<Asset>> gone;
    for (auto it = S().cache.begin(); it != S().cache.end();) {
        auto& entries = it->second;
        for (auto e = entries.begin(); e != entries.end();) {
            // The object's own share of its life block is the only one: no handle holds it.
            if (e->asset->Life().use_count() == 1) {
                gone.push_back(std::move(e->asset));
                e = entries.erase(e);
            } else {
                ++e;
            }
        }
        it = entries.empty() ? S().cache.erase(it) : std::next(it);
    }
    return gone.size();
}

void AssetDatabase::RegisterLoader(std::string extension, AssetLoader loader) {
    // Both "PNG" and ".png" end up as ".png". An empty extension stays empty and covers files that
    // have none.
    if (!extension.empty() && extension.front() != '.') extension.insert(extension.begin(), '.');
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // An empty loader removes the registration. Assets already cached are not touched either way.
    if (loader)
        S().byExtension[extension] = std::move(loader);
    else
        S().byExtension.erase(extension);
}

void AssetDatabase::RegisterLoader(const TypeInfo& type, AssetLoader loader) {
    if (loader)
        S().byType[&type] = std::move(loader);
    else
        S().byType.erase(&type);
}

bool AssetDatabase::HasLoader(const TypeInfo& type) { return S().byType.count(&type) != 0; }

void AssetDatabase::Reset() {
    // Moved out before it is destroyed, so a destructor that asks the database finds an empty
    // cache.
    auto cache = std::move(S().cache);
    S().cache.clear();
    cache.clear();
    // Waiting requests are dropped without calling either callback.
    S().pending.clear();
    S().servePosted = false;
    S().roots.clear();
    // Unplugged so that the next load or root change plugs it in again. Registered loaders are
    // kept across a reset.
    if (S().locatorPlugged) {
        S().locatorPlugged = false;
        Template::SetAssetLocator({});
    }
}

}  // namespace engine
