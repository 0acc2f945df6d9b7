#pragma once
// A form logic that writes each step it runs to one journal ("A.OnOpen(x)"), and runs a
// reaction set for a step, so a test can act from inside a step.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "framework/ui/UIFormLogic.h"

namespace framework::testing {

class ProbeFormLogic : public UIFormLogic {
    ENGINE_OBJECT(ProbeFormLogic, UIFormLogic)
public:
    static inline std::vector<std::string> journal;
    // By journal line without argument ("A.OnCover"); runs once, after the line is
    // written (a reaction may set itself again).
    static inline std::map<std::string, std::function<void()>> reactions;
    static void Clear() {
        journal.clear();
        reactions.clear();
    }

    std::string label;
    int updates = 0;
    float lastElapse = -1;
    float lastRealElapse = -1;
    std::vector<std::pair<int, int>> depths;  // (group depth, depth in group) per change

    static void Bind(engine::TypeBuilder<ProbeFormLogic>& b) { b.Field("label", &ProbeFormLogic::label); }

protected:
    void OnInit(const std::any& userData) override {
        UIFormLogic::OnInit(userData);
        Note("OnInit", userData);
    }
    void OnRecycle() override {
        UIFormLogic::OnRecycle();
        Note("OnRecycle");
    }
    void OnOpen(const std::any& userData) override {
        UIFormLogic::OnOpen(userData);
        Note("OnOpen", userData);
    }
    void OnClose(bool isShutdown, const std::any& userData) override {
        UIFormLogic::OnClose(isShutdown, userData);
        Note("OnClose");
    }
    void OnPause() override {
        UIFormLogic::OnPause();
        Note("OnPause");
    }
    void OnResume() override {
        UIFormLogic::OnResume();
        Note("OnResume");
    }
    void OnCover() override {
        UIFormLogic::OnCover();
        Note("OnCover");
    }
    void OnReveal() override {
        UIFormLogic::OnReveal();
        Note("OnReveal");
    }
    void OnRefocus(const std::any& userData) override {
        UIFormLogic::OnRefocus(userData);
        Note("OnRefocus", userData);
    }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
        ++updates;
        lastElapse = elapseSeconds;
        lastRealElapse = realElapseSeconds;
    }
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override {
        UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
        depths.emplace_back(uiGroupDepth, depthInUIGroup);
    }

private:
    void Note(const std::string& step, const std::any& userData = {}) {
        const std::string key = label + "." + step;
        std::string line = key;
        const auto* text = std::any_cast<std::string>(&userData);
        if (text && !text->empty()) line += "(" + *text + ")";
        journal.push_back(line);
        auto it = reactions.find(key);
        if (it == reactions.end()) return;
        // Once: a reaction that opens or closes forms would otherwise fire again.
        auto reaction = std::move(it->second);
        reactions.erase(it);
        reaction();
    }
};

}  // namespace framework::testing
