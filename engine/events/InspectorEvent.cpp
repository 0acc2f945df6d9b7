/*
 * Reads, writes and raises the authored listeners of an event. Reading checks the shape of the
 * JSON but not whether the target has the named operation. That is looked up by name and argument
 * kind each time the event is raised, and a listener without a match is logged and skipped while
 * the rest still run. Writing produces the same "target", "method", "mode" and "arg" keys that
 * reading takes.
 */
#include "engine/events/InspectorEvent.h"

#include "engine/core/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

namespace engine::detail {
namespace {

bool Refuse(FieldReader& r, const std::string& message) {
    r.Fail(message);
    return false;
}

// An object with a string under "asset" names an asset; anything else, null included, goes to
// ReadRef. The contains() test must come first, as indexing a const JSON object by a missing key
// is undefined.
Object* ReadTarget(const Json& in, FieldReader& r) {
    if (in.is_object() && in.contains("asset") && in["asset"].is_string()) {
        return r.ReadAsset(in["asset"].get<std::string>(), TypeOf<Object>());
    }
    return r.ReadRef(in, TypeOf<Object>());
}

// The fixed argument of `kind` from "arg"; a missing one is the kind's default.
bool ReadArgument(ArgKind kind, const Json* in, Argument& out, FieldReader& r) {
    // Set before the early return because InvokeAuthored picks the operation by this kind. Mode
    // "int" without "arg" therefore still calls the int operation, with 0.
    out.kind = kind;
    if (kind == ArgKind::None || !in) return true;
    const Json& v = *in;
    switch (kind) {
        case ArgKind::String:
            if (!v.is_string()) return Refuse(r, "expected a string");
            out.stringValue = v.get<std::string>();
            return true;
        case ArgKind::Int:
            // A number written as 3.0 is parsed as floating point and refused here; 3 is accepted.
            if (!v.is_number_integer()) return Refuse(r, "expected an integer");
            out.intValue = v.get<int>();
            return true;
        case ArgKind::Float: return detail::ReadFloat(v, out.floatValue, r);
        case ArgKind::Bool:
            if (!v.is_boolean()) return Refuse(r, "expected a bool");
            out.boolValue = v.get<bool>();
            return true;
        case ArgKind::Object: out.objectValue = Ref<Object>(ReadTarget(v, r)); return true;
        case ArgKind::None: break;
    }
    return true;
}

bool ReadListener(const Json& e, InspectorListener& l, FieldReader& r) {
    if (!e.is_object()) return Refuse(r, "expected an object");
    for (const auto& [key, value] : e.items()) {
        (void)value;
        if (key == "target" || key == "method" || key == "mode" || key == "arg") continue;
        r.PushPath(key);
        r.Warn("unknown key '" + key + "', ignored");
        r.PopPath();
    }
    bool ok = true;
    // Runs one reader with its key on the error path. A missing key arrives as null, so each
    // reader decides whether it may be absent. After a reader returns false the later steps do
    // nothing, so their errors are not reported on top.
    const auto step = [&](const char* key, auto&& read) {
        if (!ok) return;
        auto it = e.find(key);
        r.PushPath(key);
        ok = read(it == e.end() ? nullptr : &*it);
        r.PopPath();
    };
    step("target", [&](const Json* v) {
        // Read failures are reported through Fail; the handle is empty for null.
        if (v) l.target = Ref<Object>(ReadTarget(*v, r));
        return true;
    });
    step("method", [&](const Json* v) {
        if (!v || !v->is_string()) return Refuse(r, "expected an operation name");
        l.method = v->get<std::string>();
        return true;
    });
    // Filled by the "mode" step and used by the "arg" step, so those two must keep their order.
    // Without "mode" it stays None and "arg" is ignored.
    ArgKind kind = ArgKind::None;
    step("mode", [&](const Json* v) {
        if (!v) return true;
        if (!v->is_string()) return Refuse(r, "expected a string");
        const std::string mode = v->get<std::string>();
        // Tested before ParseArgKind, which does not know this word: "dynamic" means the kind
        // comes from the event, not from the listener.
        if (mode == "dynamic") {
            l.dynamic = true;
            return true;
        }
        if (!ParseArgKind(mode, kind)) return Refuse(r, "unknown listener mode '" + mode + "'");
        return true;
    });
    // A dynamic listener skips its "arg" unread, so its fixed argument keeps kind None.
    step("arg", [&](const Json* v) { return l.dynamic || ReadArgument(kind, v, l.argument, r); });
    return ok;
}

}  // namespace

// Defined here rather than in the header because turning a Transform* into an Object reference
// needs the full Transform class, which the header only declares.
Argument EventArgument(Transform* value) { return Argument::ObjectRef(Ref<Object>(value)); }

void InvokeAuthored(const std::vector<InspectorListener>& listeners, ArgKind dynamicKind,
                    const Argument& dynamicArgument) {
    for (const auto& l : listeners) {
        // Looked up at each call: an earlier listener may have destroyed this target.
        Object* target = l.target.Get();
        if (!target) {
            Log::Warning("InspectorEvent: the target of listener '" + l.method + "' is none or destroyed; skipped");
            continue;
        }
        // On a float event, a dynamic listener looks for an operation taking a float, while one
        // with mode "string" looks for one taking a string and gets its fixed text.
        const ArgKind kind = l.dynamic ? dynamicKind : l.argument.kind;
        const TypeInfo& type = target->GetType();
        const MethodInfo* method = type.FindMethod(l.method, kind);
        if (!method) {
            Log::Warning("InspectorEvent: " + type.Name() + " '" + target->GetName() + "' has no operation '" +
                         l.method + "' taking " + ToString(kind) + "; skipped");
            continue;
        }
        const Argument& argument = l.dynamic ? dynamicArgument : l.argument;
        GuardedCall(type.Name() + "." + l.method, [&] { method->invoke(*target, argument); });
    }
}

void WriteListeners(const std::vector<InspectorListener>& listeners, Json& out, FieldWriter& w) {
    out = Json::array();
    for (const auto& l : listeners) {
        Json e = Json::object();
        // A destroyed target gives a null pointer here, so the listener is still written, with
        // whatever WriteRef returns for null.
        e["target"] = w.WriteRef(l.target.Get());
        e["method"] = l.method;
        e["mode"] = l.dynamic ? "dynamic" : ToString(l.argument.kind);
        // "arg" is left out for dynamic listeners and for kind None; the reader accepts its
        // absence in both cases.
        if (!l.dynamic) {
            switch (l.argument.kind) {
                case ArgKind::String: e["arg"] = l.argument.stringValue; break;
                case ArgKind::Int: e["arg"] = l.argument.intValue; break;
                case ArgKind::Float: e["arg"] = FloatToJson(l.argument.floatValue); break;
                case ArgKind::Bool: e["arg"] = l.argument.boolValue; break;
                case ArgKind::Object: e["arg"] = w.WriteRef(l.argument.objectValue.Get()); break;
                case ArgKind::None: break;
            }
        }
        out.push_back(std::move(e));
    }
}

void ReadListeners(std::vector<InspectorListener>& listeners, const Json& in, FieldReader& r) {
    if (in.is_null()) {
        listeners.clear();
        return;
    }
    if (!in.is_array()) return r.Fail("expected an array of listeners");
    // Listeners are read into a separate list that replaces the old one only at the end, so a
    // refused element leaves the event as it was. Null, by contrast, empties it.
    std::vector<InspectorListener> read(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        r.PushPath("[" + std::to_string(i) + "]");
        const bool ok = ReadListener(in[i], read[i], r);
        r.PopPath();
        if (!ok) return;
    }
    listeners = std::move(read);
}

}  // namespace engine::detail
