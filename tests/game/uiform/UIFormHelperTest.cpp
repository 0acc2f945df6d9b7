/*
 * Checks how UIFormHelper finds, opens and closes forms, against the game's own templates in the
 * first test and the probe fixtures in the rest. Opening returns a serial id at once while the
 * form itself appears only after a frame, so the tests step frames between asking and looking.
 * Several tests also compare the log's messages as an exact list, so a new, missing or reordered
 * message fails them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "framework/ui/UIGroup.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/Settings/ProjectSettings/UIFormConfig.h"
#include "game/Scripts/UIForm/UIFormPlaceholderLogic.h"
#include "tests/game/uiform/UIFormFixture.h"

namespace uiform_test {
namespace {

using Tallmoor::UIFormConfig;
using Tallmoor::UIFormInfo;

class UIFormHelperTest : public UIFormFixture {};

// Opens the rows one after another without closing them and gathers, in table order, the warnings
// each should cause; the whole list is compared at the end.
TEST_F(UIFormHelperTest, EveryRowOfTheTableHasATemplateThatOpensInItsGroup) {
    engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
    const auto& rows = UIFormConfig::UI_FORM_INFOS();
    // Adding or removing a row means changing this number.
    ASSERT_EQ(rows.size(), 42u);
    Lines expectedWarnings;
    for (const UIFormInfo& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(engine::AssetDatabase::HasAsset(UIFormHelper::GetUIFormAssetName(row.name)));
        const int id = Open(row.name);
        Frames(1);
        framework::UIForm* form = UIFormHelper::GetUIForm(id);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->UIGroup()->Name(), row.group);
        EXPECT_EQ(form->transform()->parent(), form->UIGroup()->Root()->transform());
        auto* rect = dynamic_cast<engine::RectTransform*>(form->transform());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0, 0}));
        // Anchors at the parent's corners together with a zero sizeDelta make the form exactly as
        // large as its group.
        EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1, 1}));
        EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{0, 0}));
        UIFormBaseLogic* logic = UIFormHelper::GetUIFormLogic(row.name);
        // Such a row still gets its form, but there is no logic to inspect, so the checks below
        // are skipped.
        if (row.type.empty()) {
            EXPECT_EQ(logic, nullptr) << "no game logic";
            continue;
        }
        ASSERT_NE(logic, nullptr);
        // The row names a type but yields no class for it: the form gets a placeholder that
        // carries the row's display name, and one warning is logged.
        if (!row.LogicType()) {
            EXPECT_NE(dynamic_cast<Tallmoor::UIFormPlaceholderLogic*>(logic), nullptr);
            EXPECT_EQ(logic->DisplayName(), row.displayName);
            expectedWarnings.push_back(row.name + ": logic not built yet, opened without behaviour");
        } else {
            // Types are compared by address, so this asks for the very same type object and not
            // just an equal name.
            EXPECT_EQ(&logic->GetType(), row.LogicType());
            // The play screen opened without a level shows its all-passed page and says so.
            if (row.name == "UIForm_GameLevel") expectedWarnings.push_back("关卡数据不存在");
            // No fonts are loaded here: one warning naming every language row.
            if (row.name == "UIForm_Language") {
                std::string names;
                for (Tallmoor::Language language : Tallmoor::AllLanguages()) {
                    names += (names.empty() ? "" : ", ") + Tallmoor::ToString(language);
                }
                expectedWarnings.push_back("UIForm_Language: no font for " + names +
                                           "; those rows keep the default font");
            }
        }
    }
    // Vector equality covers order and count, so a warning logged twice or out of table order
    // fails here.
    EXPECT_EQ(log.Messages(engine::LogType::Warning), expectedWarnings);

    // Once per form name: closing and opening again says nothing more.
    log.Clear();
    framework::UI::CloseAllLoadedUIForms();
    // All rows are requested before a single frame runs. No name comes twice, so no request
    // cancels the loads still pending, and that one frame lands them all.
    for (const UIFormInfo& row : rows) Open(row.name);
    Frames(1);
    // The missing-level warning is the exception: it comes again with the new opening, while the
    // placeholder and font warnings do not.
    EXPECT_EQ(log.Messages(engine::LogType::Warning), std::vector<std::string>{"关卡数据不存在"});
    EXPECT_EQ(UIFormHelper::GetAllUIForm().size(), rows.size());
}

TEST_F(UIFormHelperTest, TableLookups) {
    const UIFormInfo& loading = UIFormHelper::GetUIInfoFromName("UIForm_Loading");
    EXPECT_EQ(loading.displayName, "加载界面");
    EXPECT_EQ(loading.group, "Tips");
    EXPECT_EQ(loading.type, "") << "a row without logic";
    EXPECT_TRUE(UIFormHelper::GetUIInfoFromName("uiform_loading").IsEmpty()) << "ordinal";
    EXPECT_EQ(UIFormHelper::GetUIInfoFromType("Tallmoor.UIFormMessageLogic").name, "UIForm_Message");
    // A null logic gives the empty row, so callers can test IsEmpty() without checking the pointer
    // first.
    EXPECT_TRUE(UIFormHelper::GetUIInfoFromLogic(nullptr).IsEmpty());
    EXPECT_EQ(UIFormHelper::GetUIFormAssetName("UIForm_Top"),
              "Assets/ResourcesBundle/Prefabs/UIForm/UIForm_Top.prefab");

    OpenNow("UIForm_SelectLevel");
    auto* probe = UIFormHelper::GetUIFormLogic<UIFormProbeLogic>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(UIFormHelper::GetUIInfoFromLogic(probe).IsEmpty()) << "a class without a row";
    // Lookup by class accepts derived classes: asking for the base finds the probe's form, the
    // only one open.
    EXPECT_EQ(UIFormHelper::GetUIForm<UIFormBaseLogic>(), probe->UIForm()) << "subclasses count";
    EXPECT_EQ(UIFormHelper::GetUIFormLogic<Tallmoor::UIFormPlaceholderLogic>(), nullptr);
}

// Three requests are made before any frame. The third repeats the first name, which drops both
// pending loads, so three requests end in one open form.
TEST_F(UIFormHelperTest, ASecondRequestWhileLoadingCancelsEveryPendingLoad) {
    const int first = Open("UIForm_SelectLevel", "1");
    const int other = Open("UIForm_Settings", "x");
    const int second = Open("UIForm_SelectLevel", "2");
    EXPECT_NE(second, first);
    EXPECT_FALSE(framework::UI::IsLoadingUIForm(first));
    EXPECT_FALSE(framework::UI::IsLoadingUIForm(other)) << "another form's load goes too";
    // One frame more than a load needs, so a cancelled load that still landed would show up in the
    // journal.
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnInit(2)", "A.OnOpen(2)"})) << "once, with the later argument";
    EXPECT_NE(UIFormHelper::GetUIForm(second), nullptr);
    EXPECT_EQ(UIFormHelper::GetUIForm("UIForm_Settings"), nullptr);
    EXPECT_EQ(UIFormHelper::GetAllUIForm().size(), 1u);
}

// Refusal is reported as serial id 0 with one warning per request; the warning carries the form
// name or, for a request by class, the type's name.
TEST_F(UIFormHelperTest, ANameOrClassWithoutARowWarnsOnceAndOpensNothing) {
    EXPECT_EQ(Open("UIForm_Nope"), 0);
    EXPECT_EQ(UIFormHelper::OpenUIForm<Tallmoor::UIFormPlaceholderLogic>(), 0);
    EXPECT_EQ(
        log.Messages(engine::LogType::Warning),
        (Lines{"界面表中没有该界面,不打开,UIForm_Nope", "界面表中没有该界面,不打开,Tallmoor.UIFormPlaceholderLogic"}));
    // The refusal comes before any load is queued, not when the load lands.
    EXPECT_TRUE(framework::UI::GetAllLoadingUIFormSerialIds().empty());
    Frames(1);
    EXPECT_TRUE(UIFormHelper::GetAllUIForm().empty());
}

TEST_F(UIFormHelperTest, ClosingFindsTheFormByNameOrIdAndIgnoresWhatIsNotOpen) {
    OpenNow("UIForm_SelectLevel");
    const int b = OpenNow("UIForm_Settings");
    OpenNow("UIForm_Loading");
    // Drops whatever opening logged, so the zero count at the end speaks for the closing calls
    // alone.
    log.Clear();
    // A name that is not open, an id nobody holds and a null pointer each leave the three open
    // forms alone.
    UIFormHelper::CloseUIForm("UIForm_CasualList");
    UIFormHelper::CloseUIForm(12345);
    UIFormHelper::CloseUIForm(static_cast<framework::UIForm*>(nullptr));
    EXPECT_EQ(UIFormHelper::GetAllUIForm().size(), 3u);

    // Both probe forms go here, one by name and one by serial id, which leaves the lookup by class
    // below with nothing to find.
    UIFormHelper::CloseUIForm("UIForm_SelectLevel");
    UIFormHelper::CloseUIForm(b);
    UIFormHelper::CloseUIForm<UIFormProbeLogic>();  // none left
    EXPECT_EQ(UIFormHelper::GetUIFormLogic("UIForm_Loading"), nullptr) << "a form without game logic";
    UIFormHelper::CloseUIForm("UIForm_Loading");
    // The second call meets a form that has just been closed and must do nothing.
    UIFormHelper::CloseUIForm("UIForm_Loading");
    EXPECT_TRUE(UIFormHelper::GetAllUIForm().empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << "closing what is not open is silent";
}

TEST_F(UIFormHelperTest, TheFormHelperRefusesAnInstanceThatIsNotASceneObject) {
    framework::UIGroup* base = framework::UI::GetUIGroup("Base");
    UIFormHelper helper;
    // The empty braces stand in for the loaded instance: with no object inside, the helper returns
    // null and logs one error.
    EXPECT_EQ(helper.CreateUIForm(base->Root()->transform(), *base, {}), nullptr);
    EXPECT_EQ(log.Messages(engine::LogType::Error), (Lines{"UI form instance is invalid."}));
}

}  // namespace
}  // namespace uiform_test
