/*
 * Lists the forms of the game and turns a row's logic class name into the registered class. A row
 * is plain text: form name, display name, framework group and class name. The table itself never
 * touches the type registry; only LogicType() does, when it is called on a row. Building the table
 * therefore does not depend on which classes have been registered.
 */
#include "game/Scripts/Settings/ProjectSettings/UIFormConfig.h"

#include "engine/core/TypeRegistry.h"

namespace Tallmoor {

// Asks the registry on each call and caches nothing, so a class registered after the table was
// built is still found. A row without a class name, such as UIForm_BackGround or UIForm_Loading,
// gives nullptr without a lookup, so callers must check the result before using it.
const engine::TypeInfo* UIFormInfo::LogicType() const {
    return type.empty() ? nullptr : engine::TypeRegistry::Find(type);
}

// The four texts of a row fill the fields of UIFormInfo by position: name, displayName, group,
// type. All four are strings, so swapping two of them still compiles and only shows at run time.
// The same holds for reordering the fields of the struct.
const std::vector<UIFormInfo>& UIFormConfig::UI_FORM_INFOS() {
    // One row per line; scripts/gen_uiform_templates.py reads these lines.
    static const std::vector<UIFormInfo> infos{
        {"UIForm_BackGround", "背景界面", "BackGround-Fill", ""},
        {"UIForm_Splash", "闪屏界面", "Base", "Tallmoor.UIFormSplashLogic"},
        {"UIForm_SelectLevel", "选择关卡界面", "Base", "Tallmoor.UIFormSelectLevelLogic"},
        {"UIForm_GameLevel", "主线关卡界面", "Base", "Tallmoor.UIFormGameLevelLogic"},
        {"UIForm_CasualList", "休闲列表界面", "Base", "Tallmoor.UIFormCasualListLogic"},
        {"UIForm_StoryList", "故事列表界面", "Base", "Tallmoor.UIFormStoryListLogic"},
        {"UIForm_StoryInfoList", "故事详情列表界面", "Base", "Tallmoor.UIFormStoryInfoListLogic"},
        {"UIForm_StoryLevel", "故事关卡界面", "Base", "Tallmoor.UIFormStoryLevelLogic"},
        {"UIForm_ChallengeList", "挑战列表界面", "Base", "Tallmoor.UIFormChallengeListLogic"},
        {"UIForm_Elimination", "消消乐关卡界面", "Base", "Tallmoor.UIFormEliminationLogic"},
        {"UIForm_DifferenceLevel", "找不同关卡界面", "Base", "Tallmoor.UIFormDifferenceLevelLogic"},
        {"UIForm_CasualEliminationList", "闯关消消乐列表界面", "Base", "Tallmoor.UIFormCasualEliminationListLogic"},
        {"UIForm_CasualElimination", "闯关消消乐界面", "Base", "Tallmoor.UIFormCasualEliminationLogic"},
        {"UIForm_Theater", "剧院界面", "Base", "Tallmoor.UIFormTheaterLogic"},
        {"UIForm_Top", "顶部栏界面", "Top", "Tallmoor.UIFormTopLogic"},
        {"UIForm_Navigation", "导航界面", "Top", "Tallmoor.UIFormNavigationLogic"},
        {"UIForm_AdditionalRewards", "额外奖励弹窗", "Top", "Tallmoor.UIFormAdditionalRewardsLogic"},
        {"UIForm_ExitSure", "退出确认界面", "Popup-Fill", "Tallmoor.UIFormExitSureLogic"},
        {"UIForm_Privacy", "隐私弹窗", "Popup-Fill", "Tallmoor.UIFormPrivacyLogic"},
        {"UIForm_Settings", "设置弹窗", "Popup-Fill", "Tallmoor.UIFormSettingsLogic"},
        {"UIForm_Language", "设置语言弹窗", "Popup-Fill", "Tallmoor.UIFormLanguageLogic"},
        {"UIForm_Ads", "广告弹窗", "Popup-Fill", "Tallmoor.UIFormAdsLogic"},
        {"UIForm_Skip", "跳过弹窗", "Popup-Fill", "Tallmoor.UIFormSkipLogic"},
        {"UIForm_MsgBox", "消息框弹窗", "Popup-Fill", "Tallmoor.UIFormMsgBoxLogic"},
        {"UIForm_NotificationRequest", "请求通知权限弹窗", "Popup-Fill", "Tallmoor.UIFormNotificationRequestLogic"},
        {"UIForm_Gift", "礼物弹窗", "Popup-Fill", "Tallmoor.UIFormGiftLogic"},
        {"UIForm_Share", "分享弹窗", "Popup-Fill", "Tallmoor.UIFormShareLogic"},
        {"UIForm_Shop", "商店弹窗", "Popup-Fill", "Tallmoor.UIFormShopLogic"},
        {"UIForm_EliminationPopup", "消消乐道具弹窗", "Popup-Fill", "Tallmoor.UIFormEliminationPopupLogic"},
        {"UIForm_EliminationSettle", "消消乐结算弹窗", "Popup-Fill", "Tallmoor.UIFormEliminationSettleLogic"},
        {"UIForm_Notification", "通知弹窗", "Popup-Fill", "Tallmoor.UIFormNotificationLogic"},
        {"UIForm_Review", "评价弹窗", "Popup-Fill", "Tallmoor.UIFormReviewLogic"},
        {"UIForm_DifferenceSettle", "找不同结束界面", "Popup-Fill", "Tallmoor.UIFormDifferenceSettleLogic"},
        {"UIForm_UnLock", "解锁弹窗", "Popup-Fill", "Tallmoor.UIFormUnLockLogic"},
        {"UIForm_DifferenceGuide", "找不同导航界面", "Popup-Fill", "Tallmoor.UIFormDifferenceGuideLogic"},
        {"UIForm_CasualEliminationPopup", "闯关消消乐道具弹窗", "Popup-Fill",
         "Tallmoor.UIFormCasualEliminationPopupLogic"},
        {"UIForm_CasualEliminationSettle", "闯关消消乐结算弹窗", "Popup-Fill",
         "Tallmoor.UIFormCasualEliminationSettleLogic"},
        {"UIForm_EliminationGuide", "消消乐引导弹窗", "Popup-Fill", "Tallmoor.UIFormEliminationGuideLogic"},
        {"UIForm_TheaterMask", "剧院遮罩弹窗", "Popup-Fill", "Tallmoor.UIFormTheaterMaskLogic"},
        {"UIForm_Message", "消息弹窗", "Tips", "Tallmoor.UIFormMessageLogic"},
        {"UIForm_Loading", "加载界面", "Tips", ""},
        {"UIForm_Test", "测试界面", "Test", "Tallmoor.UIFormTestLogic"},
    };
    // The vector is const and lives until the program ends, so callers may keep pointers or
    // references to its rows. C++ initialises a local static once even if several threads arrive
    // together, and later calls return the same object.
    return infos;
}

}  // namespace Tallmoor
