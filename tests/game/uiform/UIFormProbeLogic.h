#pragma once
// A form logic on the base that writes its steps to one journal ("A.OnOpen(x)") and takes
// its display name from its form's row, as the real logics of the table will.
#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "framework/ui/UIForm.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace uiform_test {

class UIFormProbeLogic : public Tallmoor::UIFormBaseLogic {
    ENGINE_OBJECT(UIFormProbeLogic, Tallmoor::UIFormBaseLogic)
public:
    static inline std::vector<std::string> journal;

    std::string label;

    static void Bind(engine::TypeBuilder<UIFormProbeLogic>& b) { b.Field("label", &UIFormProbeLogic::label); }

    // The steps as the framework would call them, for the guards.
    void Cover() { OnCover(); }
    void Reveal() { OnReveal(); }

protected:
    void OnInit(const std::any& userData) override {
        UIFormBaseLogic::OnInit(userData);
        Note("OnInit", userData);
    }
    void OnOpen(const std::any& userData) override {
        UIFormBaseLogic::OnOpen(userData);
        Note("OnOpen", userData);
    }
    void OnClose(bool isShutdown, const std::any& userData) override {
        UIFormBaseLogic::OnClose(isShutdown, userData);
        Note("OnClose", userData);
    }
    const Tallmoor::UIFormInfo& FormInfo() const override {
        const framework::UIForm* form = UIForm();
        const std::string name = form ? std::filesystem::path(form->UIFormAssetName()).stem().string() : "";
        return Tallmoor::UIFormHelper::GetUIInfoFromName(name);
    }

private:
    void Note(const std::string& step, const std::any& userData) {
        std::string line = label + "." + step;
        if (const auto* text = std::any_cast<std::string>(&userData)) line += "(" + *text + ")";
        journal.push_back(line);
    }
};

}  // namespace uiform_test
