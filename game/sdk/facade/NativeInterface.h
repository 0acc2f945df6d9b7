#pragma once
// The bridge to the native SDK object: created with no arguments on first touch, then set
// up once (global reference, the analytics method id, the ad-event listener). Native calls
// are possible only on Android with the SDK object present.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/android/JavaObject.h"
#include "engine/android/JavaProxy.h"

namespace Ombrix {

class NativeInterface {
public:
    NativeInterface() = delete;

    static constexpr const char* ENGINE_SDK_CLASS = "com.corvane.ombrix_engine.EngineSdk";
    static constexpr const char* EXTENSIONS_CLASS = "com.corvane.ombrix.extension.Extensions";
    static constexpr const char* POLICY_CLASS = "com.corvane.policy.CvPolicySDK";
    static constexpr const char* ADJUST_CLASS = "com.adjust.sdk.Adjust";
    static constexpr const char* AD_EVENT_LISTENER = "com.corvane.ombrix_engine.EngineSdk$OnAdEventListener";
    static constexpr const char* ATTRIBUTION_READ_LISTENER = "com.adjust.sdk.OnAttributionReadListener";
    static constexpr const char* ADID_READ_LISTENER = "com.adjust.sdk.OnAdidReadListener";
    static constexpr const char* TRACK_EVENT_SIGNATURE = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    // A method resolved once, so the hot call does not look it up by a name built per call.
    struct MethodId {
        std::string name;
        std::string signature;
        bool IsNull() const { return name.empty(); }
    };

    // Ad events: "onAdEvent"(text), on the SDK's thread. Nothing leaves it: a text that does
    // not read or a failing listener is one warning.
    class OnAdEventListener : public engine::android::JavaProxy {
    public:
        OnAdEventListener() : JavaProxy(AD_EVENT_LISTENER) {}
        engine::android::JavaValue Invoke(const std::string& method,
                                          const std::vector<engine::android::JavaValue>& args) override;
    };

    // "onAttributionRead"(attribution): passes the attribution's text field `fieldName`, on
    // the attribution SDK's thread; a failure there is one warning.
    class OnAttributionReadListener : public engine::android::JavaProxy {
    public:
        OnAttributionReadListener(std::function<void(std::string)> callback, std::string fieldName)
            : JavaProxy(ATTRIBUTION_READ_LISTENER), callback_(std::move(callback)), fieldName_(std::move(fieldName)) {}
        engine::android::JavaValue Invoke(const std::string& method,
                                          const std::vector<engine::android::JavaValue>& args) override;

    private:
        std::function<void(std::string)> callback_;
        std::string fieldName_;
    };

    // "onAdidRead"(id): passes the id.
    class OnAdidReadListener : public engine::android::JavaProxy {
    public:
        explicit OnAdidReadListener(std::function<void(std::string)> callback)
            : JavaProxy(ADID_READ_LISTENER), callback_(std::move(callback)) {}
        engine::android::JavaValue Invoke(const std::string& method,
                                          const std::vector<engine::android::JavaValue>& args) override;

    private:
        std::function<void(std::string)> callback_;
    };

    static const engine::android::JavaObject& sdk();
    static bool isTargetPlatform();
    static const engine::android::JavaObject& rawObject();
    static const MethodId& trackEventMethodId();
    static std::shared_ptr<OnAdEventListener> listener();

    static bool CheckCallable();
    // Native "init"(); then, when callable, the reference, the method id and the listener.
    // Runs once; the facade calls it when it wakes.
    static void Init();

    // A method of the SDK object by name. Exceptions of the native side reach the caller.
    template <class R = void, class... A>
    static R Call(const std::string& method, A&&... args) {
        return sdk().Call<R>(method, std::forward<A>(args)...);
    }

    // "trackEvent" through the reference and method id prepared at Init.
    static void TrackEvent(std::string endPoint, const std::string& key, std::string parameters);
};

}  // namespace Ombrix
