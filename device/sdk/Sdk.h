#pragma once
// The simulated maker's SDK at run time: the ad-event listener the game set, the running
// launch flow, the analytics events it received and the work it does on its own thread.
//
// Like the real SDK, ad events and attribution answers come from a second thread. Work
// queued during a frame runs on that thread at the next frame, before the frame's
// updates, and the main loop waits for it there: what it hands to the game's main-loop
// queues is taken by that frame's updates, and its messages reach the game at the start
// of the frame after. Tests stay deterministic without sleeping.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/JavaProxy.h"

namespace device {

// One "trackEvent" call: end-point name, event name, parameter text.
struct TrackedEvent {
    std::string endPoint;
    std::string key;
    std::string parameters;

    bool operator==(const TrackedEvent&) const = default;
};

class Sdk {
public:
    // The game object and messages of the native side.
    static constexpr const char* RECEIVER = "Ombrix";
    static constexpr const char* ON_RESULT = "OnResult";
    static constexpr const char* ON_LAUNCH_FLOW_COMPLETE = "OnLaunchFlowComplete";

    // A fresh SDK: joins its threads, then forgets the listener, the launch flow, queued
    // work, tracked events and reports. The phone calls it when installed.
    static void Reset();

    static std::vector<TrackedEvent> TrackedEvents();
    static void ClearTrackedEvents();
    // Texts of every "reportException" call, oldest first.
    static std::vector<std::string> ReportedExceptions();
    static bool HasAdEventListener();
    static bool LaunchRunning();

    // The native side speaking on its own: an "onAdEvent" text delivered on the SDK's
    // thread at the next frame, and result messages to the game's object.
    static void SendAdEvent(std::string text);
    static void SendResult(const std::string& identifier, const std::string& value);
    static void SendRawResult(std::string text);
    // {"identifier": identifier, "value": value}
    static std::string Payload(const std::string& identifier, const std::string& value);

    // Counts one frame for the queued work and runs what is due on the SDK's thread now,
    // waiting for it.
    static void RunQueuedWork();
    // Waits for every SDK thread still running.
    static void JoinThreads();

    // For the simulated classes.
    static void SetAdEventListener(std::shared_ptr<engine::android::JavaProxy> listener);
    static std::shared_ptr<engine::android::JavaProxy> AdEventListener();
    static void StartLaunch();
    static void ShowAd(const std::string& type, const std::string& identifier);
    static void RecordTrackedEvent(TrackedEvent event);
    static void RecordReport(std::string text);
    // Runs `work` on the SDK's thread at the next frame, or `frames` frames from now
    // (at least 1). Work queued from the SDK's thread counts from the frame it runs in.
    static void QueueOnSdkThread(std::function<void()> work, int frames = 1);

private:
    static void Tick();
};

}  // namespace device
