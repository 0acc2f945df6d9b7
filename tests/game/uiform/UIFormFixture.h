/*
 * Gives form tests two records to assert on, the probes' journal of lifecycle steps and the list
 * of bus events, plus helpers that open forms and drain those records. SetUp builds the groups,
 * subscribes to the bus and clears tracked events and the log last, so set-up noise stays out of a
 * test's assertions. The Take functions hand over what has gathered and leave the record empty, so
 * each assertion sees just what happened since the previous take. The journal is static and shared
 * by all probes, while the events belong to the fixture instance.
 */
#pragma once
// A fresh world with the phone, the six form groups and analytics open; form assets from
// tests/fixtures/uiform (probe logics) unless a test asks for the game's own assets.
// Records the form events of the bus as "change:A", "cover:A", "reveal:A".
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "framework/ui/UI.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormChangeEvent.h"
#include "game/Scripts/UIForm/UIFormCoverEvent.h"
#include "game/Scripts/UIForm/UIFormRevealEvent.h"
#include "game/tools/EventManager.h"
#include "tests/game/uiform/UIFormProbeLogic.h"
#include "tests/support/GameAssets.h"
#include "tests/support/PhoneTest.h"

namespace uiform_test {

using Lines = std::vector<std::string>;
using Tallmoor::UIFormBaseLogic;
using Tallmoor::UIFormHelper;

// A null logic reads as "none"; a logic that is no probe falls back to its game object's name, so
// events from the game's own forms can be labelled too.
inline std::string Label(const UIFormBaseLogic* logic) {
    if (!logic) return "none";
    if (const auto* probe = dynamic_cast<const UIFormProbeLogic*>(logic)) return probe->label;
    return logic->gameObject()->name();
}

class UIFormFixture : public testing_support::PhoneTest {
protected:
    static std::filesystem::path FixtureRoot() {
        return std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/uiform";
    }

    // Tests that want the game's templates call SetRoots after this has run, since it points the
    // database at the probe fixtures.
    void SetUp() override {
        PhoneTest::SetUp();
        engine::AssetDatabase::SetRoot(FixtureRoot());
        // The journal is static and outlives a test, so lines from an earlier one have to go.
        UIFormProbeLogic::journal.clear();
        ASSERT_NE(UIFormHelper::CreateGroups(), nullptr);
        Tallmoor::Track::Inst()->setup = true;
        Tallmoor::PlayerPrefs::PRIVACY->Value(true);
        auto* bus = Tallmoor::EventManager::Inst();
        bus->AddListener<Tallmoor::UIFormChangeEvent>([this](Tallmoor::Event& e) {
            events.push_back("change:" + Label(static_cast<Tallmoor::UIFormChangeEvent&>(e).CurrentLogic()));
        });
        bus->AddListener<Tallmoor::UIFormCoverEvent>([this](Tallmoor::Event& e) {
            auto& cover = static_cast<Tallmoor::UIFormCoverEvent&>(e);
            events.push_back("cover:" + Label(cover.EventLogic.Get()));
            // Checked on each cover event in any test on this fixture: the event's id must be that
            // of the form its logic sits on.
            EXPECT_EQ(cover.SerialId(), cover.EventLogic->UIForm()->SerialId());
        });
        bus->AddListener<Tallmoor::UIFormRevealEvent>([this](Tallmoor::Event& e) {
            auto& reveal = static_cast<Tallmoor::UIFormRevealEvent&>(e);
            events.push_back("reveal:" + Label(reveal.EventLogic.Get()));
            EXPECT_EQ(reveal.SerialId(), reveal.EventLogic->UIForm()->SerialId());
        });
        device::Sdk::ClearTrackedEvents();
        log.Clear();
    }
    void TearDown() override {
        UIFormProbeLogic::journal.clear();
        PhoneTest::TearDown();
    }

    // The argument travels as a std::string, the type the probe's Note looks for, so even the
    // default "" is journaled, as "A.OnOpen()".
    static int Open(const std::string& name, const std::string& arg = "") {
        return UIFormHelper::OpenUIForm(name, std::string(arg));
    }
    // Opens and lets the load land.
    int OpenNow(const std::string& name, const std::string& arg = "") {
        const int id = Open(name, arg);
        Frames(1);
        // EXPECT, because gtest's ASSERT macros need a function returning void; the id goes back
        // to the caller even when this fails.
        EXPECT_NE(UIFormHelper::GetUIForm(name), nullptr) << name << " did not open";
        return id;
    }
    // Null both when the form is not open and when its logic is not a probe.
    static UIFormProbeLogic* Probe(const std::string& name) {
        return dynamic_cast<UIFormProbeLogic*>(UIFormHelper::GetUIFormLogic(name));
    }
    // The stack, front first, by label.
    static std::string Stack() {
        std::string out;
        for (const auto& entry : UIFormBaseLogic::logicStack()) out += (out.empty() ? "" : " ") + Label(entry.Get());
        return out;
    }
    static Lines TakeJournal() { return std::exchange(UIFormProbeLogic::journal, {}); }
    Lines TakeEvents() { return std::exchange(events, {}); }
    // The analytics sent since the last look, as "all_page=主线关卡界面": the key and the
    // value of "position" or "position_click".
    static Lines TakeAnalytics() {
        Lines out;
        for (const auto& sent : device::Sdk::TrackedEvents()) {
            // An event without parameters is read as an empty object, since parsing an empty
            // string would throw.
            const auto parameters = nlohmann::json::parse(sent.parameters.empty() ? "{}" : sent.parameters);
            std::string value;
            // With neither key present the line ends at the equals sign, as in "button_click=";
            // with both, "position_click" wins because it is read last.
            for (const char* key : {"position", "position_click"}) {
                if (parameters.contains(key)) value = parameters[key].get<std::string>();
            }
            out.push_back(sent.key + "=" + value);
        }
        device::Sdk::ClearTrackedEvents();
        return out;
    }

    Lines events;
};

}  // namespace uiform_test
