#pragma once
// The base of the localized components: each re-applies its language-dependent content
// when enabled and on every dictionary file read, with the current language setting.
// The subscription lives from Awake to OnDestroy, so a disabled component re-applies too
// and a destroyed one is never called.
#include <string>

#include "engine/scene/Component.h"
#include "framework/event/EventPool.h"

namespace Tallmoor {

class LocalizationBase : public engine::MonoBehaviour {
    ENGINE_OBJECT(LocalizationBase, engine::MonoBehaviour)
public:
    ~LocalizationBase() override;

    // Re-applies the content for that language name.
    virtual void Trigger(const std::string& language) = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Trigger with the current language.
    void Handler();

private:
    void Release();

    framework::EventPool::Token token_ = 0;
};

}  // namespace Tallmoor
