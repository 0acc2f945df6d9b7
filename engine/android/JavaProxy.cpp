/*
 * Calls a game-side proxy for the phone and turns a null proxy or a thrown exception into a log
 * entry and a null answer.
 */
#include "engine/android/JavaProxy.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine::android {

JavaValue InvokeProxy(const std::shared_ptr<JavaProxy>& proxy, const std::string& method,
                      const std::vector<JavaValue>& args) {
    if (!proxy) {
        Log::Warning("Java proxy call " + method + " on a null proxy; answering null");
        return {};
    }
    // Evaluated only in the handlers, so a call that succeeds does not pay for building the text.
    const auto where = [&] { return proxy->InterfaceName() + "." + method; };
    try {
        return proxy->Invoke(method, args);
    } catch (const std::exception& e) {
        Log::Exception(e.what(), where());
    } catch (...) {
        Log::Exception("unknown exception", where());
    }
    return {};
}

}  // namespace engine::android
