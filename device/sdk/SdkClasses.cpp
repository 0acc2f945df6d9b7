/*
 * Builds the Java classes of the SDK and registers them with the bridge. A call lands in a small
 * handler that reads its answer from the script, passes the request on to Sdk's static state, or
 * does nothing. Plain answers are return values; dialog answers go out as result messages under
 * the identifier the caller passed, and attribution answers are queued for the SDK's thread. SDK
 * objects hold no state of their own, so all those made by EngineSdkClass share what Sdk keeps,
 * which InstallSdkClasses resets before it registers anything.
 */
#include "device/sdk/SdkClasses.h"

#include <memory>
#include <string>
#include <utility>

#include "device/Phone.h"
#include "device/SimulatedClass.h"
#include "device/SimulatedObject.h"
#include "device/sdk/Sdk.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaException.h"

namespace device {

using engine::android::JavaBridge;
using engine::android::JavaException;
using engine::android::JavaType;
using engine::android::JavaValue;

namespace {

constexpr const char* ENGINE_SDK = "com.corvane.ombrix_engine.EngineSdk";
constexpr const char* EXTENSIONS = "com.corvane.ombrix.extension.Extensions";
constexpr const char* POLICY = "com.corvane.policy.CvPolicySDK";
constexpr const char* ADJUST = "com.adjust.sdk.Adjust";
constexpr const char* ATTRIBUTION = "com.adjust.sdk.AdjustAttribution";

// Shorthand for the parameter lists below. A list is part of a method's identity: "getAdid" is
// added twice, once taking a proxy and once taking nothing.
constexpr JavaType S = JavaType::String;
constexpr JavaType I = JavaType::Int;
constexpr JavaType Z = JavaType::Bool;
constexpr JavaType O = JavaType::Object;
constexpr JavaType P = JavaType::Proxy;

// Returns a copy of the script's sdk part, read anew at each call, so a test can change an answer
// between two calls without installing the classes again.
SdkScript Script() { return Phone::Script().sdk; }

// For methods whose call has no effect here and no answer: the arguments are ignored and an empty
// value goes back.
const JavaHandler NOTHING = [](const JavaArgs&) { return JavaValue(); };

// The native SDK object. Its screens (privacy, terms, feedback, rating, native ads, the ad
// debugger) leave only the call log behind; dialogs answer by result message.
std::shared_ptr<SimulatedObject> MakeEngineSdk() {
    auto sdk = std::make_shared<SimulatedObject>(ENGINE_SDK);
    sdk->Method("init", {}, NOTHING)
        .Method("setOnAdEventListener", {P},
                [](const JavaArgs& a) {
                    // The listener goes to Sdk, not into this object, so it does not depend on
                    // which SDK object it was set through.
                    Sdk::SetAdEventListener(a[0].AsProxy());
                    return JavaValue();
                })
        .Method("launch", {},
                [](const JavaArgs&) {
                    Sdk::StartLaunch();
                    return JavaValue();
                })
        .Method("setUserProperty", {S, S, S}, NOTHING)
        .Method("trackEvent", {S, S, S},
                [](const JavaArgs& a) {
                    // The order matters: the three strings fill endPoint, key and parameters of
                    // TrackedEvent by position.
                    Sdk::RecordTrackedEvent({a[0].AsString(), a[1].AsString(), a[2].AsString()});
                    return JavaValue();
                })
        .Method("getOnlineParam", {S},
                [](const JavaArgs& a) {
                    // The copy needs a name: the iterator found below points into its map and
                    // would dangle if Script() were searched as a temporary.
                    const SdkScript script = Script();
                    const auto found = script.onlineParams.find(a[0].AsString());
                    return JavaValue(found != script.onlineParams.end() ? found->second : std::string());
                })
        .Method("hasAd", {S},
                [](const JavaArgs& a) {
                    const SdkScript script = Script();
                    const auto found = script.ads.find(a[0].AsString());
                    // An unlisted kind is answered false before the iterator is read; a listed one
                    // answers its ready flag.
                    return JavaValue(found != script.ads.end() && found->second.ready);
                })
        .Method("showAd", {S, S},
                [](const JavaArgs& a) {
                    Sdk::ShowAd(a[0].AsString(), a[1].AsString());
                    return JavaValue();
                })
        .Method("hideBanner", {}, NOTHING)
        .Method("getBannerHeight", {}, [](const JavaArgs&) { return JavaValue(Script().bannerHeight); })
        .Method("showAdDebugger", {}, NOTHING)
        .Method("checkNetworkAvailable", {}, [](const JavaArgs&) { return JavaValue(Script().networkAvailable); })
        .Method("showPrivatePolicy", {}, NOTHING)
        .Method("showTerms", {}, NOTHING)
        .Method("showFeedback", {}, NOTHING)
        .Method("rate", {}, NOTHING)
        .Method("exit", {S},
                [](const JavaArgs& a) {
                    // The result message itself is the confirmation, with an empty value. Without
                    // exitConfirmed nothing is sent, and the caller gets no answer.
                    if (Script().exitConfirmed) Sdk::SendResult(a[0].AsString(), "");
                    return JavaValue();
                })
        .Method("checkGameTime", {S},
                [](const JavaArgs& a) {
                    // Out of play time the SDK shows its notice and sends the player out.
                    const bool gameTime = Script().gameTime;
                    // The flag was read once, so message and return value agree: true means no
                    // message, false means one empty message to the identifier.
                    if (!gameTime) Sdk::SendResult(a[0].AsString(), "");
                    return JavaValue(gameTime);
                })
        .Method("showSchoolAgeDialog", {I, S},
                [](const JavaArgs& a) {
                    // The identifier is the second argument here; the number before it is not used
                    // for the answer.
                    Sdk::SendResult(a[1].AsString(), "");
                    return JavaValue();
                })
        .Method("showRealNameAuthDialog", {S},
                [](const JavaArgs& a) {
                    // Unlike the other dialogs, this one sends a value: the script's record text,
                    // unchanged.
                    Sdk::SendResult(a[0].AsString(), Script().realNameResult);
                    return JavaValue();
                })
        .Method("isGameTime", {}, [](const JavaArgs&) { return JavaValue(Script().gameTime); })
        .Method("getChannel", {}, [](const JavaArgs&) { return JavaValue(Script().channel); })
        .Method("getUniqueId", {}, [](const JavaArgs&) { return JavaValue(Script().uniqueId); })
        .Method("showNativeAd", {S, I, I, I, I}, NOTHING)
        .Method("showNativeAd2", {S, I, I, Z, I}, NOTHING)
        .Method("hideNativeAd", {}, NOTHING)
        .Method("hasAdCard", {}, [](const JavaArgs&) { return JavaValue(Script().hasAdCard); })
        .Method("showAdCard", {S}, NOTHING)
        .Method("disableAd", {S}, NOTHING)
        .Method("skipSplashAdOnce", {}, NOTHING)
        .Method("showRateDialog", {Z, I}, NOTHING)
        .Method("showFeedbackTips", {}, NOTHING)
        .Method("logCustom", {S}, NOTHING)
        .Method("reportException", {S},
                [](const JavaArgs& a) {
                    Sdk::RecordReport(a[0].AsString());
                    return JavaValue();
                })
        .Method("getSafeArea", {}, [](const JavaArgs&) { return JavaValue(Script().safeArea); });
    return sdk;
}

// Made with no constructor arguments; each construction is logged as "<init>".
class EngineSdkClass : public SimulatedClass {
public:
    EngineSdkClass() : SimulatedClass(ENGINE_SDK) {}

    std::shared_ptr<engine::android::JavaObjectImpl> New(const JavaArgs& args) override {
        // New builds its own log entry for the construction. It is recorded before either check
        // below, so a construction that throws still appears in the phone's log.
        PhoneCall call{ENGINE_SDK, "<init>", engine::android::ToString(args), false, false};
        // Taken before the move below, since both exceptions need the text after the record has
        // been given away.
        const std::string text = call.ToString();
        Phone::Record(std::move(call));
        // A scripted failure comes before the argument check, so it wins when a construction has
        // both a scripted failure and unwanted arguments.
        if (Phone::Fails(ENGINE_SDK, "<init>")) {
            throw JavaException("java.lang.RuntimeException", "scripted failure of " + text);
        }
        if (!args.empty()) throw JavaException("java.lang.NoSuchMethodError", text);
        // Each construction gives a separate object with its own method table.
        return MakeEngineSdk();
    }
};

// Campaign and network are copied into the field readers, so an attribution already made keeps its
// values if the script changes before the listener reads them. The ad group and creative fields
// are present but empty.
std::shared_ptr<SimulatedObject> MakeAttribution(const SdkScript& script) {
    auto attribution = std::make_shared<SimulatedObject>(ATTRIBUTION);
    attribution->Field("campaign", [v = script.campaign] { return JavaValue(v); })
        .Field("network", [v = script.network] { return JavaValue(v); })
        .Field("adgroup", [] { return JavaValue(""); })
        .Field("creative", [] { return JavaValue(""); });
    return attribution;
}

}  // namespace

// Installing again is allowed: the bridge replaces the class registered under a name, and the SDK
// state starts over.
void InstallSdkClasses() {
    // Comes first because it joins the SDK's threads, so no work from an earlier install is still
    // running while the classes are exchanged.
    Sdk::Reset();

    // The only class here with its own type, because it must override New; the others need nothing
    // but static methods on a plain SimulatedClass.
    auto sdk = std::make_shared<EngineSdkClass>();
    JavaBridge::RegisterClass(sdk->ClassName(), sdk);

    auto extensions = std::make_shared<SimulatedClass>(EXTENSIONS);
    // The object argument is required by the signature but not looked at; the answer depends on
    // the script alone.
    extensions->Method("setExtraFeature", {O, S}, NOTHING).Method("getFirstECPM", {O}, [](const JavaArgs&) {
        return JavaValue(Script().firstEcpm);
    });
    JavaBridge::RegisterClass(extensions->ClassName(), extensions);

    auto policy = std::make_shared<SimulatedClass>(POLICY);
    policy->Method("getUserAge", {O}, [](const JavaArgs&) { return JavaValue(Script().userAge); });
    JavaBridge::RegisterClass(policy->ClassName(), policy);

    // The attribution SDK answers its listeners on its own thread.
    auto adjust = std::make_shared<SimulatedClass>(ADJUST);
    adjust
        ->Method("getAttribution", {P},
                 [](const JavaArgs& a) {
                     // Only queues the answer: the listener is called at the next frame, after
                     // getAttribution has returned. The attribution is built now, from the script
                     // as it stands at the call, and not when the work runs.
                     Sdk::QueueOnSdkThread([listener = a[0].AsProxy(), attribution = MakeAttribution(Script())] {
                         engine::android::InvokeProxy(listener, "onAttributionRead", {JavaValue(attribution)});
                     });
                     return JavaValue();
                 })
        .Method("getAdid", {P},
                [](const JavaArgs& a) {
                    const SdkScript script = Script();
                    // Stands for an SDK version without this overload. It throws before anything
                    // is queued, so the listener is never called; the form without arguments below
                    // still answers.
                    if (!script.adidListener) {
                        throw JavaException("java.lang.NoSuchMethodError",
                                            "com.adjust.sdk.Adjust.getAdid(OnAdidReadListener)");
                    }
                    // The id is captured by value, as the handler's script copy is gone by the
                    // time the work runs.
                    Sdk::QueueOnSdkThread([listener = a[0].AsProxy(), adid = script.adid] {
                        engine::android::InvokeProxy(listener, "onAdidRead", {JavaValue(adid)});
                    });
                    return JavaValue();
                })
        .Method("getAdid", {}, [](const JavaArgs&) { return JavaValue(Script().adid); });
    JavaBridge::RegisterClass(adjust->ClassName(), adjust);
}

}  // namespace device
