/*
 * Finds a simulated Java member by name and runs its handler. Method and Field fill two maps, and
 * Call and Get read them, each going through Phone::Record and Phone::Fails before the lookup.
 * Both of those release the phone's lock before returning, so a handler may itself read or edit
 * the phone.
 */
#include "device/MemberTable.h"

#include "device/Phone.h"
#include "engine/android/JavaException.h"

namespace device {

using engine::android::JavaException;
using engine::android::JavaType;
using engine::android::JavaValue;

// Overloads pile up under one name and the first that fits wins, so registering the same parameter
// list twice leaves the later handler unreached.
void MemberTable::Method(std::string name, std::vector<JavaType> params, JavaHandler handler) {
    methods_[std::move(name)].push_back({std::move(params), std::move(handler)});
}

// Unlike a method, a field registered again replaces its earlier getter.
void MemberTable::Field(std::string name, JavaGetter getter) { fields_[std::move(name)] = std::move(getter); }

// Types must match exactly, with no widening: an Int argument does not fit a Long parameter. Null
// fits String or Object but not Int, Bool or Proxy.
bool MemberTable::Fits(const Overload& overload, const JavaArgs& args) {
    if (overload.params.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const JavaType wanted = overload.params[i];
        const JavaType given = args[i].Type();
        if (given == wanted) continue;
        if (given == JavaType::Null && (wanted == JavaType::String || wanted == JavaType::Object)) continue;
        return false;
    }
    return true;
}

JavaValue MemberTable::Call(const std::string& className, const std::string& method, const JavaArgs& args,
                            bool isStatic) const {
    PhoneCall call{className, method, engine::android::ToString(args), isStatic, false};
    // The text is taken before the call is moved into the log, because both exceptions below still
    // need it.
    const std::string text = call.ToString();
    Phone::Record(std::move(call));
    if (Phone::Fails(className, method)) {
        throw JavaException("java.lang.RuntimeException", "scripted failure of " + text);
    }
    if (const auto found = methods_.find(method); found != methods_.end()) {
        for (const Overload& overload : found->second) {
            if (Fits(overload, args)) return overload.handler(args);
        }
    }
    throw JavaException("java.lang.NoSuchMethodError", text);
}

JavaValue MemberTable::Get(const std::string& className, const std::string& field, bool isStatic) const {
    PhoneCall call{className, field, "", isStatic, true};
    const std::string text = call.ToString();
    Phone::Record(std::move(call));
    if (Phone::Fails(className, field)) {
        throw JavaException("java.lang.RuntimeException", "scripted failure of " + text);
    }
    const auto found = fields_.find(field);
    if (found == fields_.end()) throw JavaException("java.lang.NoSuchFieldError", text);
    return found->second();
}

}  // namespace device
