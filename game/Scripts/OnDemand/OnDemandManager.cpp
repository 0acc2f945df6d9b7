/*
 * Runs each pack through one cycle: StartDownload marks its state and gives the downloader a
 * callback, and OnDownloadComplete writes the setting node, closes the box, runs the follow-up
 * steps and clears the mark. Setup fills the state list that later calls search by name, so a pack
 * left out of packageNames has no state and StartDownload ignores it. Failed background work comes
 * back by a delayed retry while the network is reachable, or by NetworkPoll once it returns. The
 * box is updated by its own routine, whose handle sits in the state, so stopping that routine
 * leaves the download running.
 */
#include "game/Scripts/OnDemand/OnDemandManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Format.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/OnDemand/AndroidPackageDownloader.h"
#include "game/Scripts/OnDemand/DownloadConditionChecker.h"
#include "game/Scripts/OnDemand/SubpackageConfig.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormMsgBoxLogic.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/DelayGame.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(OnDemandManager, "Tallmoor.OnDemandManager")

void OnDemandManager::Bind(engine::TypeBuilder<OnDemandManager>& b) {
    b.Field("enableLogging", &OnDemandManager::enableLogging).Field("packageNames", &OnDemandManager::packageNames);
}

namespace {

bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

std::string Percent(float progress) { return engine::FormatValue(engine::FormatArg(progress), "0.#%").value_or(""); }

std::string DownloadingText(float progress) {
    return framework::Localization::GetString(OnDemandManager::DOWNLOADING_KEY, Percent(progress));
}

void CloseMessageBox() {
    if (framework::UIForm* box = UIFormHelper::GetUIForm<UIFormMsgBoxLogic>()) UIFormHelper::CloseUIForm(box);
}

// The mode managers come with their own modes: they are reached by their registered names
// so that this build runs without them.
void Preload(const char* managerType) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(managerType);
    // An unregistered type and a type without a Preload that takes no argument end the same way: a
    // log entry and no preload.
    const engine::MethodInfo* preload = type ? type->FindMethod("Preload", engine::ArgKind::None) : nullptr;
    if (!preload) {
        Logger::Info(std::string(managerType) + " is not in this build; its preload is skipped");
        return;
    }
    engine::Component* manager = nullptr;
    for (engine::Component* c : engine::World::FindObjectsOfType<engine::Component>(true)) {
        if (c->GetType().IsA(*type)) {
            manager = c;
            break;
        }
    }
    if (!manager) {
        // As the manager's own instance lookup would: made on the singletons' object.
        engine::GameObject* holder = engine::GameObject::Find("MonoSingles");
        if (!holder) {
            holder = engine::GameObject::Create("MonoSingles");
            engine::DontDestroyOnLoad(holder);
        }
        manager = holder->AddComponent(*type);
    }
    // The call goes through the registered method because the manager's concrete type is not known
    // here.
    if (manager) preload->invoke(*manager, engine::Argument::None());
}

}  // namespace

// Dropping the handle does not stop the routine behind it, so a running one must go through
// StopProgress first, as StartDownload does on a forced restart.
void OnDemandManager::DownloadState::Reset() {
    IsDownloading = false;
    ShowNotificationOnComplete = false;
    IsBackGroundDownload = false;
    ProgressCoroutine = {};
}

void OnDemandManager::Setup() {
    if (_downloader) {
        // A second set-up: the old downloader's monitors and the old poll go with it.
        for (auto& [name, state] : _downloadStates) StopProgress(state);
        _downloader->Cleanup();
        StopAllCoroutines();
    }
    _downloader = std::make_unique<AndroidPackageDownloader>(engine::Ref<engine::Behaviour>(this));
    _notificationHandler = std::make_unique<DownloadNotificationHandler>();
    _downloadStates.clear();
    // Room for every listed name up front means that adding a state does not move those already
    // stored.
    _downloadStates.reserve(packageNames.size());
    for (const std::string& name : packageNames) {
        if (!SubpackageConfig::IsValidPackage(name)) {
            LogWarning("Invalid package name: " + name);
            continue;
        }
        // A name listed twice keeps its first state; lookups stop at the first match, so a second
        // entry would never be found.
        if (FindState(name)) continue;
        const bool present = _downloader->IsDownloaded(name);
        // The node cannot be null here, since the validity check above is the same lookup.
        SubpackageConfig::GetPackageSetting(name)->Value(present);
        DownloadState state;
        state.WasPreviouslyDownloaded = present;
        // The state has to be in the list before StartDownload runs, because that method looks it
        // up by name and returns when there is none.
        _downloadStates.emplace_back(name, std::move(state));
        if (!present && DownloadConditionChecker::ShouldDownload(name)) StartDownload(name, false, true, false);
    }
    StartCoroutine(NetworkPoll());
}

// Without forceRedownload a running download is left as it is, along with its flags. With it, the
// running one is cancelled and the state starts over; for an idle pack the flag makes no
// difference.
void OnDemandManager::StartDownload(const std::string& name, bool showNotification, bool isBackGroundDownload,
                                    bool forceRedownload) {
    if (!SubpackageConfig::IsValidPackage(name)) return;
    DownloadState* state = FindState(name);
    if (!state) return;
    if (state->IsDownloading && !forceRedownload) return;
    if (state->IsDownloading) {
        StopProgress(*state);
        EnsureDownloader().CancelDownload(name);
        CloseMessageBox();
        state->IsDownloading = false;
    }
    state->Reset();
    state->IsBackGroundDownload = isBackGroundDownload;
    state->ShowNotificationOnComplete = showNotification;
    // Read before the request starts, so that a pack that was already on the device completes
    // without a prompt.
    state->WasPreviouslyDownloaded = EnsureDownloader().IsDownloaded(name);
    // Set before the request, since a pack already on the device calls back before the
    // downloader's StartDownload returns. Setting it afterwards would undo the clearing in
    // OnDownloadComplete and leave the pack marked as downloading.
    state->IsDownloading = true;
    // The callback can arrive when the manager is gone, so it holds a reference that it checks
    // instead of a bare this.
    const engine::Ref<OnDemandManager> self(this);
    EnsureDownloader().StartDownload(name,
                                     [self, name](bool success) {
                                         if (OnDemandManager* manager = self.Get())
                                             manager->OnDownloadComplete(name, success);
                                     },
                                     {});
}

void OnDemandManager::ForceRedownload(const std::string& name, bool showNotification, bool isBackGroundDownload) {
    // An unknown name gives nullopt, which is not equal to an optional holding false, so it starts
    // nothing.
    if (IsPackageDownloaded(name) == std::optional<bool>(false))
        StartDownload(name, showNotification, isBackGroundDownload, true);
}

void OnDemandManager::ShowDownloadProgress(const std::string& name, std::function<void()> onFinish) {
    if (!SubpackageConfig::IsValidPackage(name)) return;
    DownloadState* state = FindState(name);
    if (!state || !state->IsDownloading || state->ProgressCoroutine.Valid()) return;
    // The box waits 0.15 s, so a download that ends within that time shows none: ShowProgressBox
    // looks at the state again before it opens anything.
    DelayGame::Add([this, name, onFinish = std::move(onFinish)] { ShowProgressBox(name, onFinish); },
                   PROGRESS_BOX_DELAY, engine::Ref<engine::Object>(this));
}

void OnDemandManager::ShowProgressBox(const std::string& name, std::function<void()> onFinish) {
    DownloadState* state = FindState(name);
    if (!state || !state->IsDownloading || IsPackageDownloaded(name) == std::optional<bool>(true)) return;
    CloseMessageBox();
    // The opening text is fixed at 0.2, shown as 20%, and stays until ProgressRoutine writes the
    // downloader's own figure.
    UIFormHelper::OpenUIForm<UIFormMsgBoxLogic>(
        UIFormMsgBoxLogic::Args{DownloadingText(0.2f), framework::Localization::GetRawString(SURE_KEY)});
    state->ProgressCoroutine = StartCoroutine(ProgressRoutine(name, std::move(onFinish)));
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references would dangle after the first wait.
engine::Routine OnDemandManager::ProgressRoutine(std::string name, std::function<void()> onFinish) {
    // Waits at least one frame, then as many as it takes until the form's logic can be found,
    // because the button and the text are set on that logic.
    do {
        co_await engine::NextFrame();
    } while (!UIFormHelper::GetUIFormLogic<UIFormMsgBoxLogic>());
    const engine::Ref<UIFormMsgBoxLogic> box(UIFormHelper::GetUIFormLogic<UIFormMsgBoxLogic>());
    // The player is now waiting for this pack, so its completion should prompt even if the
    // download began silently in the background.
    if (DownloadState* state = FindState(name)) state->ShowNotificationOnComplete = true;
    if (!box) co_return;
    const engine::Ref<OnDemandManager> self(this);
    box->SetLeftAction([self, name] {
        Track::Inst()->Event("button_click", {"button_id", "下载进度弹窗_点击确定"});
        CloseMessageBox();
        // The download goes on; its completion prompt follows.
        if (OnDemandManager* manager = self.Get()) {
            // Ends only the box updates. IsDownloading and the request stay untouched.
            if (DownloadState* state = manager->FindState(name)) manager->StopProgress(*state);
        }
    });
    for (;;) {
        // Looked up again on each pass, because Setup can clear and rebuild the list between two
        // frames and a kept pointer would then be stale.
        DownloadState* state = FindState(name);
        if (!state || !state->IsDownloading) break;
        // With the box gone the loop keeps following the download and just writes no text.
        if (UIFormMsgBoxLogic* shown = box.Get())
            shown->SetDesc(DownloadingText(EnsureDownloader().GetDownloadProgress(name)));
        co_await engine::NextFrame();
    }
    if (onFinish) onFinish();
    if (DownloadState* state = FindState(name)) state->ProgressCoroutine = {};
}

engine::Routine OnDemandManager::NetworkPoll() {
    bool wasReachable = Reachable();
    for (;;) {
        co_await engine::WaitForSeconds(NETWORK_POLL_INTERVAL);
        const bool reachable = Reachable();
        // Only a change from unreachable to reachable starts downloads. Two polls of false then
        // true do so; true then true does nothing, which leaves a failure while online to the
        // delayed retry.
        if (!wasReachable && reachable) {
            // An index and a copied name are used so that no iterator or reference into the list
            // is held while StartDownload runs, which may call back at once.
            for (std::size_t i = 0; i < _downloadStates.size(); ++i) {
                const std::string name = _downloadStates[i].first;
                if (IsPackageDownloaded(name) == std::optional<bool>(false) &&
                    !_downloadStates[i].second.IsDownloading && DownloadConditionChecker::ShouldDownload(name))
                    StartDownload(name, false, true, false);
            }
        }
        wasReachable = reachable;
    }
}

std::optional<bool> OnDemandManager::IsPackageDownloaded(const std::string& name) {
    if (!SubpackageConfig::IsValidPackage(name)) return std::nullopt;
    return EnsureDownloader().IsDownloaded(name);
}

std::optional<bool> OnDemandManager::IsPackageDownloading(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    const DownloadState* state = GetState(name);
    // No state means an unknown or unlisted pack, which is kept apart from false, a listed pack
    // that is idle.
    if (!state) return std::nullopt;
    return state->IsDownloading;
}

std::optional<bool> OnDemandManager::GetLevelPackageStatus(int level) const {
    const SettingNodeBool* node = SubpackageConfig::GetSettingByGameLevel(level);
    if (!node) return std::nullopt;
    // Reads the setting node without asking the downloader. This class writes that node in Setup
    // and in OnDownloadComplete.
    return node->Value();
}

// Called for success and failure alike. The box closes in both cases, before the follow-up steps,
// so that the completion prompt does not open beneath it.
void OnDemandManager::OnDownloadComplete(const std::string& name, bool success) {
    DownloadState* state = FindState(name);
    if (!state) return;
    SubpackageConfig::GetPackageSetting(name)->Value(success);
    StopProgress(*state);
    CloseMessageBox();
    if (success) {
        RunPostDownloadActions(name);
        // Must be tested before the next statement sets WasPreviouslyDownloaded, or no first
        // download would ever prompt.
        if (state->ShowNotificationOnComplete && !state->WasPreviouslyDownloaded && _notificationHandler)
            _notificationHandler->ShowCompletionNotification(name);
        state->WasPreviouslyDownloaded = true;
    } else {
        // The network check is for foreground downloads only; a background failure stays silent.
        if (!state->IsBackGroundDownload && !Reachable()) Ombrix::Ombrix::CheckNetworkAvailable();
        state->WasPreviouslyDownloaded = EnsureDownloader().IsDownloaded(name);
        // Only a failure while online is retried on a timer. An offline one is left to
        // NetworkPoll, which acts when the connection returns.
        if (state->IsBackGroundDownload && Reachable()) {
            DelayGame::Add(
                [this, name] {
                    // Two seconds later the state may have changed, so it is looked up again and a
                    // download started in the meantime is left alone.
                    const DownloadState* now = FindState(name);
                    if (now && !now->IsDownloading && DownloadConditionChecker::ShouldDownload(name))
                        StartDownload(name, false, true, false);
                },
                RETRY_DELAY, engine::Ref<engine::Object>(this));
        }
    }
    // Cleared last, so an unforced StartDownload for this pack made during the steps above returns
    // early. The delayed retry runs after this and finds the mark cleared.
    state->IsDownloading = false;
}

void OnDemandManager::RunPostDownloadActions(const std::string& name) {
    // An exception that got out would skip the prompt and the clearing of IsDownloading in
    // OnDownloadComplete, and the pack would stay marked as downloading.
    try {
        if (name == "storylevel_pet")
            Preload("Tallmoor.StoryLevelManager");
        else if (name == "differencelevel")
            Preload("Tallmoor.DifferenceManager");
    } catch (const std::exception& e) {
        LogWarning("Error in post-download actions for " + name + ": " + e.what());
    }
}

const OnDemandManager::DownloadState* OnDemandManager::GetState(const std::string& name) const {
    for (const auto& [pack, state] : _downloadStates) {
        if (pack == name) return &state;
    }
    return nullptr;
}

OnDemandManager::DownloadState* OnDemandManager::FindState(const std::string& name) {
    // Shares the const search. Casting const away is allowed because this method is called on a
    // non-const manager, whose states are not const.
    return const_cast<DownloadState*>(std::as_const(*this).GetState(name));
}

// Can be called at any time: an empty handle is not stopped, only cleared again. Clearing it lets
// ShowDownloadProgress open a box later.
void OnDemandManager::StopProgress(DownloadState& state) {
    if (state.ProgressCoroutine.Valid()) StopCoroutine(state.ProgressCoroutine);
    state.ProgressCoroutine = {};
}

// Covers calls that come before Setup. Setup then finds a downloader in place and takes its second
// set-up path.
IPackageDownloader& OnDemandManager::EnsureDownloader() {
    if (!_downloader) _downloader = std::make_unique<AndroidPackageDownloader>(engine::Ref<engine::Behaviour>(this));
    return *_downloader;
}

void OnDemandManager::LogWarning(const std::string& message) const {
    if (enableLogging) Logger::Warn(message, "OnDemand");
}

void OnDemandManager::OnDestroy() {
    // The routines and the downloader are shut down before the base class does its own teardown.
    for (auto& [name, state] : _downloadStates) StopProgress(state);
    if (_downloader) _downloader->Cleanup();
    MonoSingle<OnDemandManager>::OnDestroy();
}

}  // namespace Tallmoor
