/*
 * Passes the stored language name to Trigger on every enable and after each successful dictionary
 * load, through a subscription held from Awake until release.
 */
#include "game/Scripts/AppFramework/Localization/LocalizationBase.h"

#include "engine/core/TypeBuilder.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"

namespace Tallmoor {

ENGINE_REGISTER(LocalizationBase, "Tallmoor.LocalizationBase")

LocalizationBase::~LocalizationBase() { Release(); }

void LocalizationBase::Awake() {
    if (token_ != 0) return;
    // The handler captures a bare this, so the subscription must not outlive the object.
    token_ = framework::EventPool::Subscribe(framework::EventId<framework::LoadDictionarySuccessEventArgs>(),
                                             [this](const void*, const framework::GameEventArgs&) { Handler(); });
}

void LocalizationBase::OnEnable() { Handler(); }

void LocalizationBase::OnDestroy() { Release(); }

void LocalizationBase::Handler() { Trigger(PlayerSetting::LANGUAGE->Value().value_or("")); }

void LocalizationBase::Release() {
    // OnDestroy and the destructor both come here; the zeroed token makes the second call
    // harmless.
    if (token_ == 0) return;
    framework::EventPool::Unsubscribe(framework::EventId<framework::LoadDictionarySuccessEventArgs>(), token_);
    token_ = 0;
}

}  // namespace Tallmoor
