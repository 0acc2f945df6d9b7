#pragma once
// The game's one door to the maker's native SDK: ads, analytics relay, online parameters,
// the launch flow, rating, feedback, policy pages and exception reports. A component on
// the persistent object "Ombrix", to which the native side sends its messages.
//
// Operations are static and reach the native SDK object through NativeInterface; off the
// device (the editor, or no SDK) each one takes a fixed answer. Calls come from the main
// thread; ad events arrive on the SDK's thread and go straight to `adListener`.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "engine/util/Format.h"
#include "game/sdk/facade/AdListener.h"
#include "game/sdk/facade/AdResult.h"
#include "game/sdk/facade/AdType.h"
#include "game/sdk/facade/EventEndPoint.h"
#include "game/sdk/facade/RealNameResult.h"
#include "game/sdk/facade/TrackValue.h"

namespace Ombrix {

class Ombrix : public engine::MonoBehaviour {
    ENGINE_OBJECT(Ombrix, engine::MonoBehaviour)
public:
    using AdType = ::Ombrix::AdType;
    using Action = std::function<void()>;

    // The scene object the native side addresses.
    static constexpr const char* OBJECT_NAME = "Ombrix";
    static constexpr const char* REPLACE_NOT_FILL_VIDEO = "ombrixInternal_isReplaceNotFillVideoToInterstitial";
    static constexpr const char* HIGH_VALUE_INTERSTITIAL = "ombrixInternal_isHighValueInterstitialReplaceVideo";

    // Receiver of ad events; read on the SDK's thread, so written atomically.
    std::atomic<std::shared_ptr<AdListener>> adListener;
    Action launchCompleteAction;
    bool isLaunchComplete = false;
    bool isAutoCollectException = true;
    std::string lastErrorMessage;

    // The facade, created on first use (on the main thread; elsewhere only a live one).
    static Ombrix* Instance();
    // The live facade, never creating one.
    static Ombrix* SafeInstance();

    // Operations the game calls.
    static void SetOnLaunchCompleteAction(Action action, bool delayInit);
    static void SetExtraFeature(const std::string& feature);
    // The value's plain text ("True"/"False" for a flag); a value that is neither a
    // primitive nor a text throws std::invalid_argument "only support primitive type".
    template <class T>
    static void SetUserProperty(EventEndPoint endPoint, const std::string& key, const T& value);
    static void TrackEvent(EventEndPoint endPoint, const std::string& key);
    static void TrackEvent(EventEndPoint endPoint, const std::string& key, const TrackParameters& parameters);
    static std::string GetOnlineParam(const std::string& key);
    static bool HasAd(AdType type);
    // Only a VIDEO or INTERSTITIAL with a callback waits for its result.
    static void ShowAd(AdType type, std::function<void(AdResult)> callback = {});
    static void HideBanner();
    static int GetBannerHeight();
    static void ShowAdDebugger();
    static bool CheckNetworkAvailable();
    static bool IsReplaceNotFillVideoToInterstitial();
    static bool IsHighValueInterstitialReplaceVideo();
    static void ShowPrivatePolicy();
    static void ShowTerms();
    static void ShowFeedback();
    static void Rate();

    // Operations nothing in the game calls yet.
    static void Exit(Action onExit);
    static bool CheckGameTime(Action onExit);
    static void ShowSchoolAgeDialog(int age, Action onDismiss);
    static void ShowRealNameAuthDialog(std::function<void(RealNameResult)> callback);
    static bool IsGameTime();
    static std::string GetChannel();
    static std::string GetUniqueId();
    static int GetUserAge();
    static float GetFirstEcpm();
    static void ShowNativeAd(const std::string& layoutName, const engine::Rect& rect);
    static void ShowNativeAdCenterHorizontal(const std::string& layoutName, int width, int height, bool alignBottom,
                                             int marginVertical);
    static void HideNativeAd();
    static bool HasAdCard();
    static void ShowAdCard(const std::string& sceneId, const std::string& areaId);
    static void DisableAd(std::optional<AdType> type = std::nullopt);
    static void SkipSplashAdOnce();
    static void ShowRateDialog(bool isPublicRelease, int rateThreshold);
    static void ShowFeedbackTips();
    static void LogCustom(const std::string& message);
    static void ReportException(const std::string& message);
    static void SetAutoCollectException(bool enable);
    static void SetAdListener(std::shared_ptr<AdListener> listener);
    static void QuitApp();
    // The SDK's "x-y-width-height"; off the device or unreadable, the screen's safe area.
    static engine::Rect safeArea();
    // The rectangle of the phone's "x-y-width-height" text; none for text with fewer than
    // four parts, and none with a warning for a part that is no number, not finite or
    // beyond any screen.
    static std::optional<engine::Rect> ReadSafeArea(const std::string& text);
    // Callbacks may come on the attribution SDK's thread; off the device at once with "".
    static void GetCampaign(std::function<void(std::string)> callback);
    static void GetAdjustId(std::function<void(std::string)> callback);
    static void TrackEventDomestic(const std::string& key, const TrackParameters& parameters);
    static void TrackRegisterDomestic(const std::string& loginMethod, bool success);

    // What the native side calls: result and launch messages (main thread), ad events
    // (the SDK's thread; throws NativeFormatError for a record that does not read).
    void OnResult(const std::string& text);
    void OnLaunchFlowComplete(const std::string& text);
    void OnAdEvent(const std::string& text);
    // The ad-event listener proxy's way in: the live facade's listener, if any.
    static void DispatchAdEvent(const std::string& text);

    // The engine log hook: error and exception entries go to the exception reporter,
    // except an exact repeat of the last report.
    void HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType logType);

    void Init();

    static void Bind(engine::TypeBuilder<Ombrix>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void SetUserPropertyText(EventEndPoint endPoint, const std::string& key, const std::string& text);
    static void ProcessAdEvent(const std::shared_ptr<AdListener>& listener, const std::string& text);

    std::uint64_t logToken_ = 0;
};

template <class T>
void Ombrix::SetUserProperty(EventEndPoint endPoint, const std::string& key, const T& value) {
    using V = std::remove_cvref_t<T>;
    constexpr bool primitive =
        std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_same_v<V, float> || std::is_same_v<V, double>;
    constexpr bool text = std::is_convertible_v<const T&, std::string_view>;
    if constexpr (primitive || text) {
        SetUserPropertyText(endPoint, key, engine::ToDisplayString(engine::FormatArg(value)));
    } else {
        throw std::invalid_argument("only support primitive type");
    }
}

}  // namespace Ombrix
