/*
 * Holds the process-wide bridge to the Java SDK object and the proxies through which Java calls
 * back. Every accessor goes through Touch, which on first use makes the SDK object on Android and
 * then the facade; Init then prepares the reference, method id and listener that TrackEvent and ad
 * events rely on. Inbound calls run inside AtTheBoundary, which turns exceptions into warnings,
 * while exceptions from outbound calls reach the caller.
 */
#include "game/sdk/facade/NativeInterface.h"

#include <exception>
#include <utility>

#include "engine/android/JavaClass.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/Logger.h"

namespace Ombrix {

using engine::android::JavaObject;
using engine::android::JavaValue;
using Tallmoor::Logger;

namespace {

struct Bridge {
    bool touched = false;
    bool initialized = false;
    JavaObject sdk;
    bool isTargetPlatform = false;
    JavaObject rawObject;
    NativeInterface::MethodId trackEventMethodId;
    std::shared_ptr<NativeInterface::OnAdEventListener> listener;
};

Bridge& State() {
    static Bridge bridge;
    return bridge;
}

// A fresh world is a fresh process: the next touch makes the SDK object again.
[[maybe_unused]] const bool resetRegistered = [] {
    // Assigns over the static object instead of replacing it, so references from State() stay
    // valid but see empty fields after a reset.
    engine::Engine::AddResetHook([] { State() = Bridge{}; });
    return true;
}();

// The first touch: the SDK object, the platform, and the facade that receives its messages.
Bridge& Touch() {
    Bridge& b = State();
    if (b.touched) return b;
    // Set before Instance() below, because the new facade's Awake comes back here through Init;
    // the nested call must return at once and not make a second SDK object.
    b.touched = true;
    b.isTargetPlatform = engine::Application::isAndroid();
    // Off the device there is no native side to make an object of.
    if (b.isTargetPlatform) b.sdk = engine::android::JavaClass(NativeInterface::ENGINE_SDK_CLASS).New();
    Ombrix::Instance();
    return b;
}

// Any argument count other than one reads as empty text.
std::string TextArgument(const std::vector<JavaValue>& args) {
    return args.size() == 1 ? args[0].AsString() : std::string();
}

// Nothing may unwind into the native side's thread: a failure there is one warning.
template <class F>
void AtTheBoundary(const char* what, F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Logger::Warn(std::string("[Ombrix] ") + what + " not handled: " + e.what());
    } catch (...) {
        Logger::Warn(std::string("[Ombrix] ") + what + " not handled: unknown exception");
    }
}

}  // namespace

JavaValue NativeInterface::OnAdEventListener::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    if (method != "onAdEvent") return {};
    AtTheBoundary("Ad event", [&] { Ombrix::DispatchAdEvent(TextArgument(args)); });
    return {};
}

JavaValue NativeInterface::OnAttributionReadListener::Invoke(const std::string& method,
                                                             const std::vector<JavaValue>& args) {
    if (method != "onAttributionRead") return {};
    AtTheBoundary("Attribution", [&] {
        // A missing or null attribution still reaches the callback, as empty text. If reading the
        // field throws, the callback is not run and only the warning remains.
        const JavaObject attribution(args.size() == 1 ? args[0].AsObject() : nullptr);
        const std::string value = attribution.IsNull() ? std::string() : attribution.Get<std::string>(fieldName_);
        if (callback_) callback_(value);
    });
    return {};
}

JavaValue NativeInterface::OnAdidReadListener::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    if (method != "onAdidRead") return {};
    AtTheBoundary("Attribution id", [&] {
        if (callback_) callback_(TextArgument(args));
    });
    return {};
}

const JavaObject& NativeInterface::sdk() { return Touch().sdk; }

bool NativeInterface::isTargetPlatform() { return Touch().isTargetPlatform; }

const JavaObject& NativeInterface::rawObject() { return Touch().rawObject; }

const NativeInterface::MethodId& NativeInterface::trackEventMethodId() { return Touch().trackEventMethodId; }

std::shared_ptr<NativeInterface::OnAdEventListener> NativeInterface::listener() { return Touch().listener; }

bool NativeInterface::CheckCallable() {
    const Bridge& b = Touch();
    return b.isTargetPlatform && !b.sdk.IsNull();
}

void NativeInterface::Init() {
    // This touch may itself create the facade, whose Awake runs Init to the end; the outer call
    // then finds the flag set and leaves.
    Bridge& b = Touch();
    if (b.initialized) return;
    // Set before the native calls, so if one of them throws, Init is not tried again and whatever
    // follows it stays unset.
    b.initialized = true;
    if (!b.sdk.IsNull()) b.sdk.Call("init");
    if (!CheckCallable()) return;
    b.rawObject = b.sdk;
    b.trackEventMethodId = MethodId{"trackEvent", TRACK_EVENT_SIGNATURE};
    b.listener = std::make_shared<OnAdEventListener>();
    b.sdk.Call("setOnAdEventListener", b.listener);
}

void NativeInterface::TrackEvent(std::string endPoint, const std::string& key, std::string parameters) {
    const Bridge& b = Touch();
    // Both are filled only by Init with a callable SDK; until then events are dropped silently.
    if (b.rawObject.IsNull() || b.trackEventMethodId.IsNull()) return;
    // Built in place: an initializer list would copy the texts once more.
    std::vector<JavaValue> args;
    args.reserve(3);
    args.emplace_back(std::move(endPoint));
    args.emplace_back(key);
    args.emplace_back(std::move(parameters));
    b.rawObject.CallValue(b.trackEventMethodId.name, std::move(args));
}

}  // namespace Ombrix
