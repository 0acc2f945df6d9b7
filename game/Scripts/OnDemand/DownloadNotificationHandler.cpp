/*
 * Turns a finished pack into a prompt: a table built in the constructor gives the two mode packs
 * their own type, tracking id and extra step, and other valid packs share the main-level prompt.
 * ShowCompletionNotification picks the case; ShowNotification wraps tracking and the extra step
 * into one action and hands it to the form.
 */
#include "game/Scripts/OnDemand/DownloadNotificationHandler.h"

#include "engine/core/TypeRegistry.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/OnDemand/SubpackageConfig.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

constexpr const char* NOTIFICATION_FORM = "UIForm_Notification";
constexpr const char* STORY_LEVEL_FORM = "UIForm_StoryLevel";
constexpr const char* STORY_INFO_LIST_FORM = "UIForm_StoryInfoList";

}  // namespace

DownloadNotificationHandler::DownloadNotificationHandler() {
    _notificationActions["storylevel_pet"] = {"story", "下载完成弹窗_前往故事书", {}};
    _notificationActions["differencelevel"] = {"difference", "下载完成弹窗_前往找不同", &CloseStoryForms};
}

void DownloadNotificationHandler::ShowCompletionNotification(const std::string& name) {
    // The table is searched first, so its names never reach the validity check below.
    if (const auto it = _notificationActions.find(name); it != _notificationActions.end()) {
        ShowNotification(it->second.type, it->second.trackingId, it->second.extra);
        return;
    }
    if (!SubpackageConfig::IsValidPackage(name)) return;
    ShowNotification("main_level", "下载完成弹窗_主界面跳转至首页", &CloseStoryForms);
}

void DownloadNotificationHandler::ShowNotification(const std::string& type, const std::string& trackingId,
                                                   Action extra) {
    const UIFormInfo& info = UIFormHelper::GetUIInfoFromName(NOTIFICATION_FORM);
    // The prompt's screen comes with its own mode; until then the prompt is skipped.
    if (info.IsEmpty() || !info.LogicType()) {
        Logger::Info("The new-mode prompt is not in this build; no prompt for", type);
        return;
    }
    // Both values are captured by value because the tap comes after this method has returned, when
    // references to its parameters would dangle.
    Action action = [trackingId, extra = std::move(extra)] {
        Track::Inst()->Event("button_click", {"button_id", trackingId});
        // The story pack has no extra step, and calling an empty std::function would throw.
        if (extra) extra();
    };
    UIFormHelper::OpenUIForm(info, NotificationArgs{type, std::move(action)});
}

void DownloadNotificationHandler::CloseStoryForms() {
    if (framework::UIForm* form = UIFormHelper::GetUIForm(STORY_LEVEL_FORM)) UIFormHelper::CloseUIForm(form);
    if (framework::UIForm* form = UIFormHelper::GetUIForm(STORY_INFO_LIST_FORM)) UIFormHelper::CloseUIForm(form);
}

}  // namespace Tallmoor
