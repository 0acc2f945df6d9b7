/*
 * Implements the facade component between the game and the native SDK. Outbound operations test
 * Callable first, then call the SDK object or a static Java method, or else take a fallback.
 * Callbacks are registered with Actions under an id handed to the native side, and result messages
 * return through OnResult; ad events instead enter by DispatchAdEvent on the SDK's thread. One
 * mutex guards the live instance, set in Awake and cleared in OnDestroy. Awake must store the
 * instance before it runs Init, which looks it up again.
 */
#include "game/sdk/facade/Ombrix.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/android/Activity.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaException.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Screen.h"
#include "game/sdk/facade/Actions.h"
#include "game/sdk/facade/CallbackPayload.h"
#include "game/sdk/facade/FlattenAction.h"
#include "game/sdk/facade/JsonRecord.h"
#include "game/sdk/facade/NativeInterface.h"
#include "game/tools/Logger.h"

namespace Ombrix {

ENGINE_REGISTER_TAGGED(Ombrix, "Ombrix.Ombrix", OmbrixFacade)

using engine::android::JavaClass;
using Tallmoor::Logger;

namespace {

// The facade, read by the SDK's thread for ad events.
struct Facade {
    // Guards the reference below, not the component's members. It is not recursive, so nothing
    // that leads to SafeInstance may run while it is held.
    std::mutex mutex;
    engine::Ref<Ombrix> instance;
};

Facade& TheFacade() {
    static Facade facade;
    return facade;
}

// The first call may also create the SDK object and the facade, since it touches the bridge.
bool Callable() { return NativeInterface::CheckCallable(); }

// A static method of an Android class taking the current activity first; the class and
// activity handles go when the call returns or throws.
template <class R, class... A>
R CallWithActivity(const char* className, const std::string& method, A&&... args) {
    const JavaClass type(className);
    const engine::android::JavaObject activity = engine::android::CurrentActivity();
    return type.CallStatic<R>(method, activity, std::forward<A>(args)...);
}

// Files the action and returns the id the native call carries. With a category the id is also
// recorded under it; null, as for the real-name dialog, skips that step.
std::string Register(FlattenAction action, const char* category) {
    std::string id = Actions::_AddAction(std::move(action));
    if (category) Actions::_AddOneshotActioId(category, id);
    return id;
}

// Returns a view into the caller's text, empty if it was all spaces. The casts matter because
// std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// "true" or "false" in any case; anything else (the empty text off the device, or a
// parameter the SDK does not know) leaves the switch off.
bool ReadSwitch(const std::string& text) {
    const std::string_view value = Trim(text);
    // Only a four-letter word can match, so other lengths leave before the copy. For example, "
    // TRUE " trims to "TRUE" and is on, while "1" and "yes" are off.
    if (value.size() != 4) return false;
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

// No screen is this many pixels across: larger numbers from the phone are refused.
constexpr double MaxScreenCoordinate = 1e6;

std::optional<float> ReadCoordinate(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus, so "+12" is read as "12".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12px" stops after 12 and gives none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // std::from_chars also accepts "inf" and "nan", so a successful parse is not enough.
    if (!std::isfinite(value) || std::fabs(value) > MaxScreenCoordinate) return std::nullopt;
    return static_cast<float>(value);
}

engine::Rect ScreenSafeArea() { return engine::Screen::safeArea(); }

}  // namespace

void Ombrix::Bind(engine::TypeBuilder<Ombrix>& b) {
    // These are the two messages reachable by name. Ad events come through the listener proxy, so
    // OnAdEvent is not bound.
    b.Method("OnResult", &Ombrix::OnResult).Method("OnLaunchFlowComplete", &Ombrix::OnLaunchFlowComplete);
}

Ombrix* Ombrix::SafeInstance() {
    Facade& f = TheFacade();
    // The lock covers only reading the reference; the pointer returned is used after it is
    // released.
    std::lock_guard lock(f.mutex);
    return f.instance.Get();
}

Ombrix* Ombrix::Instance() {
    if (Ombrix* live = SafeInstance()) return live;
    // Scene objects are made on the main thread only.
    if (!engine::MainThread::IsMainThread()) {
        Logger::Warn("[Ombrix] The facade is not created off the main thread");
        return nullptr;
    }
    engine::GameObject* holder = engine::GameObject::Create(OBJECT_NAME);
    holder->AddComponent<Ombrix>();
    // Awake of the new component stores the instance, so it is read back here and not taken from
    // AddComponent.
    return SafeInstance();
}

void Ombrix::Awake() {
    Facade& f = TheFacade();
    {
        std::lock_guard lock(f.mutex);
        Ombrix* current = f.instance.Get();
        // A second component gives way to the live one: its whole object is destroyed, and it
        // neither persists nor runs Init.
        if (current && current != this) {
            engine::Destroy(gameObject());
            return;
        }
        f.instance = engine::Ref<Ombrix>(this);
    }
    engine::DontDestroyOnLoad(gameObject());
    // Runs after the lock is released and the instance stored. Init touches the bridge, which
    // calls Instance(): under the lock that would take the same mutex twice, and without the
    // stored instance it would create another object.
    Init();
}

void Ombrix::Init() { NativeInterface::Init(); }

void Ombrix::OnEnable() {
    // A zero token means not subscribed, so enabling twice does not hook the log twice.
    if (logToken_ != 0) return;
    // The hook holds a Ref and not a bare this, because a posted entry may run after the component
    // is gone; Get() then gives null. Filtering by type first keeps ordinary entries from being
    // posted.
    logToken_ = engine::Log::Subscribe([self = engine::Ref<Ombrix>(this)](const engine::LogEntry& entry) {
        if (entry.type != engine::LogType::Error && entry.type != engine::LogType::Exception) return;
        // The hook belongs to the main loop; entries written elsewhere are handed over.
        if (!engine::MainThread::IsMainThread()) {
            // The entry is copied, as the original belongs to the logging call. The token is
            // tested again on the main thread, so an entry posted before OnDisable is dropped
            // after it.
            engine::MainThread::Post([self, entry] {
                Ombrix* facade = self.Get();
                if (facade && facade->logToken_ != 0) facade->HandleLog(entry.message, entry.stackTrace, entry.type);
            });
            return;
        }
        if (Ombrix* facade = self.Get()) facade->HandleLog(entry.message, entry.stackTrace, entry.type);
    });
}

void Ombrix::OnDisable() {
    if (logToken_ == 0) return;
    engine::Log::Unsubscribe(logToken_);
    logToken_ = 0;
}

void Ombrix::OnDestroy() {
    Facade& f = TheFacade();
    std::lock_guard lock(f.mutex);
    // A duplicate that Awake turned away also ends here and must not clear the live instance.
    if (f.instance.Get() == this) f.instance.Reset();
}

void Ombrix::HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType logType) {
    if (!isAutoCollectException) return;
    if (logType != engine::LogType::Error && logType != engine::LogType::Exception) return;
    std::string report = "message:" + text + " stack:" + stackTrace;
    // Only the report just before is compared: errors A, A, B, A give the reports A, B, A.
    if (report == lastErrorMessage) return;
    // Stored before reporting, so an identical error logged during the native call is stopped by
    // the comparison above. It is stored even when there is no SDK to report to.
    lastErrorMessage = report;
    ReportException(report);
}

// --- launch flow and inbound messages

void Ombrix::SetOnLaunchCompleteAction(Action action, bool delayInit) {
    Ombrix* self = Instance();
    if (!self) return;
    // With the launch already over, or in the editor, no message is waited for and the action runs
    // before this method returns.
    if (self->isLaunchComplete || engine::Application::isEditor()) {
        if (action) action();
        return;
    }
    // Replaces an action still waiting, which is then not run. It must be in place before "launch"
    // is called, as the completion message picks it up from here.
    self->launchCompleteAction = std::move(action);
    if (delayInit && Callable()) NativeInterface::Call("launch");
}

void Ombrix::OnLaunchFlowComplete(const std::string&) {
    isLaunchComplete = true;
    // Moved out and cleared before it runs, so a repeated message does not run it again, and an
    // action set from inside it is not wiped afterwards. The flag above is already true by then,
    // so such an action runs at once.
    Action action = std::move(launchCompleteAction);
    launchCompleteAction = nullptr;
    if (action) action();
}

void Ombrix::OnResult(const std::string& text) { Actions::_Result(text); }

void Ombrix::OnAdEvent(const std::string& text) { ProcessAdEvent(adListener.load(), text); }

void Ombrix::DispatchAdEvent(const std::string& text) {
    std::shared_ptr<AdListener> listener;
    {
        Facade& f = TheFacade();
        std::lock_guard lock(f.mutex);
        // Copying the shared pointer keeps the listener alive if it is replaced during the event.
        // The event is handled after the lock is released, so a listener may use the facade
        // without blocking on the mutex.
        if (Ombrix* facade = f.instance.Get()) listener = facade->adListener.load();
    }
    ProcessAdEvent(listener, text);
}

void Ombrix::ProcessAdEvent(const std::shared_ptr<AdListener>& listener, const std::string& text) {
    // With no listener the text is not even parsed, so bad text goes unnoticed.
    if (!listener) return;
    const CallbackPayload payload = CallbackPayload::FromJson(text);
    void (AdListener::*operation)(const Ad&) = nullptr;
    const std::string& id = payload.identifier;
    if (id == "OnAdShown")
        operation = &AdListener::OnAdShow;
    else if (id == "OnAdClicked")
        operation = &AdListener::OnAdClicked;
    else if (id == "OnAdClosed")
        operation = &AdListener::OnAdClosed;
    else if (id == "OnAdRewarded")
        operation = &AdListener::OnAdRewarded;
    else if (id == "OnAdRevenue")
        operation = &AdListener::OnAdRevenue;
    else if (id == "OnAdFailedToShow")
        operation = &AdListener::OnAdFailedToShow;
    // Read before the operation is checked, so an unknown identifier calls nothing but its value
    // must still be readable.
    const Ad ad = Ad::FromJson(payload.value);
    if (operation) ((*listener).*operation)(ad);
}

// --- operations the game calls

void Ombrix::SetExtraFeature(const std::string& feature) {
    if (Callable()) CallWithActivity<void>(NativeInterface::EXTENSIONS_CLASS, "setExtraFeature", feature);
}

void Ombrix::SetUserPropertyText(EventEndPoint endPoint, const std::string& key, const std::string& text) {
    if (Callable()) NativeInterface::Call("setUserProperty", NameOf(endPoint), key, text);
}

void Ombrix::TrackEvent(EventEndPoint endPoint, const std::string& key) {
    // The native method takes three strings, so an event without parameters passes an empty one.
    if (Callable()) NativeInterface::TrackEvent(NameOf(endPoint), key, std::string());
}

void Ombrix::TrackEvent(EventEndPoint endPoint, const std::string& key, const TrackParameters& parameters) {
    if (Callable()) NativeInterface::TrackEvent(NameOf(endPoint), key, ToParameterText(parameters));
}

std::string Ombrix::GetOnlineParam(const std::string& key) {
    return Callable() ? NativeInterface::Call<std::string>("getOnlineParam", key) : std::string();
}

bool Ombrix::HasAd(AdType type) { return Callable() && NativeInterface::Call<bool>("hasAd", NameOf(type)); }

void Ombrix::ShowAd(AdType type, std::function<void(AdResult)> callback) {
    std::string id;
    // For other types, or with no callback, the id stays empty and the callback is dropped. The
    // registration comes before the native call so that the id exists by the time a result can
    // arrive.
    if ((type == AdType::VIDEO || type == AdType::INTERSTITIAL) && callback) {
        const std::string category = NameOf(type);
        id = Register(FlattenAction::EnumFlatten<AdResult>(std::move(callback)), category.c_str());
    }
    if (Callable()) NativeInterface::Call("showAd", NameOf(type), id);
}

void Ombrix::HideBanner() {
    if (Callable()) NativeInterface::Call("hideBanner");
}

int Ombrix::GetBannerHeight() { return Callable() ? NativeInterface::Call<int>("getBannerHeight") : 0; }

void Ombrix::ShowAdDebugger() {
    if (Callable()) NativeInterface::Call("showAdDebugger");
}

bool Ombrix::CheckNetworkAvailable() { return Callable() && NativeInterface::Call<bool>("checkNetworkAvailable"); }

// Off the device the parameter is empty text, which ReadSwitch takes as off.
bool Ombrix::IsReplaceNotFillVideoToInterstitial() { return ReadSwitch(GetOnlineParam(REPLACE_NOT_FILL_VIDEO)); }

bool Ombrix::IsHighValueInterstitialReplaceVideo() { return ReadSwitch(GetOnlineParam(HIGH_VALUE_INTERSTITIAL)); }

void Ombrix::ShowPrivatePolicy() {
    if (Callable()) NativeInterface::Call("showPrivatePolicy");
}

void Ombrix::ShowTerms() {
    if (Callable()) NativeInterface::Call("showTerms");
}

void Ombrix::ShowFeedback() {
    if (Callable()) NativeInterface::Call("showFeedback");
}

void Ombrix::Rate() {
    if (Callable()) NativeInterface::Call("rate");
}

// --- operations nothing in the game calls yet

void Ombrix::Exit(Action onExit) {
    // The editor has no native exit dialog to answer, so the action runs at once and nothing is
    // registered.
    if (!Callable() && engine::Application::isEditor()) {
        if (onExit) onExit();
        return;
    }
    const std::string id = Register(FlattenAction::UnitFlatten(std::move(onExit)), "exit");
    if (Callable()) NativeInterface::Call("exit", id);
}

bool Ombrix::CheckGameTime(Action onExit) {
    const std::string id = Register(FlattenAction::UnitFlatten(std::move(onExit)), "checkGameTime");
    // Without the SDK this answers false, while IsGameTime answers true.
    return Callable() && NativeInterface::Call<bool>("checkGameTime", id);
}

void Ombrix::ShowSchoolAgeDialog(int age, Action onDismiss) {
    const std::string id = Register(FlattenAction::UnitFlatten(std::move(onDismiss)), "showSchoolAgeDialog");
    if (Callable()) NativeInterface::Call("showSchoolAgeDialog", age, id);
}

void Ombrix::ShowRealNameAuthDialog(std::function<void(RealNameResult)> callback) {
    const std::string id = Register(FlattenAction::JsonFlatten<RealNameResult>(std::move(callback)), nullptr);
    if (Callable()) NativeInterface::Call("showRealNameAuthDialog", id);
}

// The one yes-or-no query here whose answer without the SDK is true.
bool Ombrix::IsGameTime() { return !Callable() || NativeInterface::Call<bool>("isGameTime"); }

std::string Ombrix::GetChannel() {
    return Callable() ? NativeInterface::Call<std::string>("getChannel") : std::string();
}

std::string Ombrix::GetUniqueId() {
    return Callable() ? NativeInterface::Call<std::string>("getUniqueId") : std::string();
}

int Ombrix::GetUserAge() {
    return Callable() ? CallWithActivity<int>(NativeInterface::POLICY_CLASS, "getUserAge") : 18;
}

float Ombrix::GetFirstEcpm() {
    return Callable() ? CallWithActivity<float>(NativeInterface::EXTENSIONS_CLASS, "getFirstECPM") : 0.0f;
}

void Ombrix::ShowNativeAd(const std::string& layoutName, const engine::Rect& rect) {
    if (!Callable()) return;
    // The casts cut fractions toward zero: an x of 10.9 is sent as 10.
    NativeInterface::Call("showNativeAd", layoutName, static_cast<int>(rect.x), static_cast<int>(rect.y),
                          static_cast<int>(rect.width), static_cast<int>(rect.height));
}

void Ombrix::ShowNativeAdCenterHorizontal(const std::string& layoutName, int width, int height, bool alignBottom,
                                          int marginVertical) {
    if (Callable()) NativeInterface::Call("showNativeAd2", layoutName, width, height, alignBottom, marginVertical);
}

void Ombrix::HideNativeAd() {
    if (Callable()) NativeInterface::Call("hideNativeAd");
}

bool Ombrix::HasAdCard() { return Callable() && NativeInterface::Call<bool>("hasAdCard"); }

void Ombrix::ShowAdCard(const std::string& sceneId, const std::string& areaId) {
    if (!Callable()) return;
    // Both ids travel as one JSON text; building it through the JSON type escapes quotes inside an
    // id.
    engine::Json card = engine::Json::object();
    card["scene_id"] = sceneId;
    card["area_id"] = areaId;
    NativeInterface::Call("showAdCard", card.dump());
}

void Ombrix::DisableAd(std::optional<AdType> type) {
    // No type is sent as an empty string, not as a separate native call.
    if (Callable()) NativeInterface::Call("disableAd", type ? NameOf(*type) : std::string());
}

void Ombrix::SkipSplashAdOnce() {
    if (Callable()) NativeInterface::Call("skipSplashAdOnce");
}

void Ombrix::ShowRateDialog(bool isPublicRelease, int rateThreshold) {
    if (Callable()) NativeInterface::Call("showRateDialog", isPublicRelease, rateThreshold);
}

void Ombrix::ShowFeedbackTips() {
    if (Callable()) NativeInterface::Call("showFeedbackTips");
}

void Ombrix::LogCustom(const std::string& message) {
    if (Callable()) NativeInterface::Call("logCustom", message);
}

void Ombrix::ReportException(const std::string& message) {
    if (Callable()) NativeInterface::Call("reportException", message);
}

void Ombrix::SetAutoCollectException(bool enable) {
    // The log subscription stays; HandleLog tests this flag for each entry. Direct calls of
    // ReportException are not affected.
    if (Ombrix* self = Instance()) self->isAutoCollectException = enable;
}

void Ombrix::SetAdListener(std::shared_ptr<AdListener> listener) {
    // The assignment is atomic, so the SDK's thread sees either the old or the new listener. An
    // event already being handled finishes with the old one, and null stops delivery.
    if (Ombrix* self = Instance()) self->adListener = std::move(listener);
}

void Ombrix::QuitApp() { engine::Application::Quit(); }

engine::Rect Ombrix::safeArea() {
    if (!Callable()) return ScreenSafeArea();
    // An empty or unreadable answer falls back to the screen's own area, so callers get a
    // rectangle either way.
    return ReadSafeArea(NativeInterface::Call<std::string>("getSafeArea")).value_or(ScreenSafeArea());
}

std::optional<engine::Rect> Ombrix::ReadSafeArea(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    // Splits at each dash: "0-80-1080-2200" gives 0, 80, 1080 and 2200, the last one pushed after
    // the loop. The dash is only a separator, so "-5-0-100-200" starts with an empty part and is
    // refused with a warning.
    for (std::size_t dash; (dash = rest.find('-')) != std::string_view::npos; rest.remove_prefix(dash + 1)) {
        parts.push_back(rest.substr(0, dash));
    }
    parts.push_back(rest);
    // Parts past the fourth are ignored. Empty text makes a single part and ends here without a
    // warning.
    if (parts.size() < 4) return std::nullopt;
    float values[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = ReadCoordinate(parts[i]);
        if (!value) {
            Logger::Warn("[Ombrix] Safe area '" + text + "' does not read; using the screen's");
            return std::nullopt;
        }
        values[i] = *value;
    }
    return engine::Rect{values[0], values[1], values[2], values[3]};
}

void Ombrix::GetCampaign(std::function<void(std::string)> callback) {
    if (!Callable()) {
        if (callback) callback("");
        return;
    }
    // The callback can be moved because there is no second attempt; a Java exception from the call
    // below goes to the caller.
    auto listener = std::make_shared<NativeInterface::OnAttributionReadListener>(std::move(callback), "campaign");
    JavaClass(NativeInterface::ADJUST_CLASS).CallStatic("getAttribution", listener);
}

void Ombrix::GetAdjustId(std::function<void(std::string)> callback) {
    if (!Callable()) {
        if (callback) callback("");
        return;
    }
    const JavaClass adjust(NativeInterface::ADJUST_CLASS);
    try {
        // The callback is copied, not moved, because the fallback below still needs it if this
        // call throws.
        adjust.CallStatic("getAdid", std::make_shared<NativeInterface::OnAdidReadListener>(callback));
    } catch (const engine::android::JavaException&) {
        // Versions without the listener form answer at once.
        const std::string adid = adjust.CallStatic<std::string>("getAdid");
        if (callback) callback(adid);
    }
}

void Ombrix::TrackEventDomestic(const std::string& key, const TrackParameters& parameters) {
    // Fixes the endpoint to FIREBASE; the key and parameters pass through unchanged.
    TrackEvent(EventEndPoint::FIREBASE, key, parameters);
}

void Ombrix::TrackRegisterDomestic(const std::string& loginMethod, bool success) {
    // For example, ("guest", true) sends "domestic_register" with method "guest" and success true;
    // a failed registration sends the same event with success false.
    TrackParameters parameters;
    parameters["method"] = loginMethod;
    parameters["success"] = success;
    TrackEvent(EventEndPoint::FIREBASE, "domestic_register", parameters);
}

}  // namespace Ombrix
