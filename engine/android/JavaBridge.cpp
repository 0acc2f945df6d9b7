/*
 * Keeps the process-wide table of Java classes and a bounded log of unhandled calls, both behind
 * one mutex. Names are stored with dots, so "a/B" and "a.B" reach the same entry. Displaced
 * entries are moved out and destroyed after the lock is released.
 */
#include "engine/android/JavaBridge.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "engine/android/JavaClassImpl.h"

namespace engine::android {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<JavaClassImpl>, std::less<>> classes;
    std::deque<JavaCall> unhandled;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

std::string JavaCall::ToString() const {
    // For class "a.B" and member "run", a static call starts "a.B.run" and an instance call
    // "a.B#run".
    return className + (isStatic ? "." : "#") + member + engine::android::ToString(args);
}

std::string JavaBridge::NormalizeClassName(std::string_view className) {
    std::string name(className);
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

void JavaBridge::RegisterClass(std::string_view className, std::shared_ptr<JavaClassImpl> impl) {
    auto name = NormalizeClassName(className);
    // Released outside the lock (declared before it): a destructor may call into the bridge.
    std::shared_ptr<JavaClassImpl> previous;
    std::lock_guard lock(Reg().mutex);
    auto& slot = Reg().classes[name];
    previous = std::exchange(slot, std::move(impl));
    // A null implementation means removal; the slot made by the lookup is erased, so Find never
    // meets an empty entry.
    if (!slot) Reg().classes.erase(name);
}

void JavaBridge::UnregisterClass(std::string_view className) { RegisterClass(className, nullptr); }

std::shared_ptr<JavaClassImpl> JavaBridge::Find(std::string_view className) {
    const auto name = NormalizeClassName(className);
    std::lock_guard lock(Reg().mutex);
    const auto it = Reg().classes.find(name);
    // The caller gets shared ownership, so the class outlives a removal by another thread while in
    // use.
    return it == Reg().classes.end() ? nullptr : it->second;
}

void JavaBridge::Clear() {
    // Locals are destroyed in reverse order, so these, declared before the lock, release their
    // contents after it.
    std::map<std::string, std::shared_ptr<JavaClassImpl>, std::less<>> classes;
    std::deque<JavaCall> unhandled;
    std::lock_guard lock(Reg().mutex);
    classes.swap(Reg().classes);
    unhandled.swap(Reg().unhandled);
}

void JavaBridge::RecordUnhandled(JavaCall call) {
    std::vector<JavaCall> dropped;  // released outside the lock, like everything below
    std::lock_guard lock(Reg().mutex);
    auto& log = Reg().unhandled;
    log.push_back(std::move(call));
    // The oldest calls go first, so the log keeps the latest MAX_UNHANDLED_CALLS.
    while (log.size() > MAX_UNHANDLED_CALLS) {
        dropped.push_back(std::move(log.front()));
        log.pop_front();
    }
}

std::vector<JavaCall> JavaBridge::UnhandledCalls() {
    std::lock_guard lock(Reg().mutex);
    return {Reg().unhandled.begin(), Reg().unhandled.end()};
}

void JavaBridge::ClearUnhandledCalls() {
    std::deque<JavaCall> unhandled;
    std::lock_guard lock(Reg().mutex);
    unhandled.swap(Reg().unhandled);
}

}  // namespace engine::android
