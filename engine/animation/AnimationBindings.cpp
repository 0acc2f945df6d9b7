/*
 * Mixes weighted curve samples and writes the results into component fields. Add sums each curve
 * into a Binding shared by every clip that names the same path, type and property, and queues that
 * Binding's index. Apply then resolves the queued Bindings against the object tree, writes them
 * and zeroes their sums for the next round. A target once found is reused until its Ref tests
 * false, when Apply looks it up again.
 */
#include "engine/animation/AnimationBindings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Only the numeric part of a field's JSON matters here, so an object reference comes out as null.
class NoRefs : public FieldWriter {
public:
    Json WriteRef(const Object*) override { return nullptr; }
};

class ValueReader : public FieldReader {
public:
    Object* ReadRef(const Json&, const TypeInfo&) override { return nullptr; }
    Object* ReadAsset(const std::string&, const TypeInfo&) override { return nullptr; }
    void Fail(const std::string&) override { failed = true; }
    bool failed = false;
};

int ComponentIndex(char c) {
    switch (c) {
        case 'x':
        case 'r': return 0;
        case 'y':
        case 'g': return 1;
        case 'z':
        case 'b': return 2;
        case 'a': return 3;
        default: return -1;
    }
}

// Walking up the base types lets a curve written for a base type bind to a derived component.
bool TypeMatches(const TypeInfo& type, const std::string& name) {
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        if (t->Name() == name || t->ShortName() == name) return true;
    }
    return false;
}

}  // namespace

// The key and clip maps and the touched list hold indexes into bindings_, so all four must be
// emptied together.
void AnimationBindings::Clear() {
    bindings_.clear();
    byKey_.clear();
    byClip_.clear();
    touched_.clear();
}

// Entry i of the result belongs to curve i of the clip. The cached list counts as current while
// its size equals the curve count, so adding a curve rebuilds it.
const std::vector<int>& AnimationBindings::IndicesOf(const AnimationClip& clip) {
    auto& indices = byClip_[clip.GetInstanceID()];
    if (indices.size() == clip.curves().size()) return indices;
    indices.clear();
    for (const auto& c : clip.curves()) {
        // The newline separators keep "ab" + "c" and "a" + "bc" from forming the same key.
        const std::string key = c.path + '\n' + c.type + '\n' + c.property;
        auto [it, added] = byKey_.try_emplace(key, static_cast<int>(bindings_.size()));
        if (added) {
            Binding b;
            b.path = c.path;
            b.type = c.type;
            b.property = c.property;
            bindings_.push_back(std::move(b));
        }
        indices.push_back(it->second);
    }
    return indices;
}

void AnimationBindings::Add(const AnimationClip& clip, float localTime, float weight) {
    // Written this way round, the test also drops a NaN weight. Add relies on positive weights,
    // since a weight of 0 marks a Binding as not yet queued.
    if (!(weight > 0)) return;
    const auto& indices = IndicesOf(clip);
    for (size_t i = 0; i < indices.size(); ++i) {
        Binding& b = bindings_[static_cast<size_t>(indices[i])];
        if (b.weight == 0) touched_.push_back(indices[i]);
        b.sum += static_cast<double>(weight) * clip.curves()[i].curve.Evaluate(localTime);
        b.weight += weight;
    }
}

void AnimationBindings::Apply(GameObject& root) {
    for (int index : touched_) {
        Binding& b = bindings_[static_cast<size_t>(index)];
        // The sums are cleared even when Resolve refuses; a leftover weight would keep Add from
        // queueing the Binding again.
        if (b.target || Resolve(b, root)) Write(b);
        b.sum = 0;
        b.weight = 0;
    }
    touched_.clear();
}

// A refusal leaves target empty, so the lookup is repeated each time the property is sampled and
// can succeed once the object exists.
bool AnimationBindings::Resolve(Binding& b, GameObject& root) {
    auto refuse = [&](const std::string& why) {
        if (!b.warned) {
            b.warned = true;
            Log::Warning(owner_ + " on '" + root.name() + "': cannot animate '" + b.path + "' " + b.type + "." +
                         b.property + ": " + why);
        }
        return false;
    };
    Transform* t = b.path.empty() ? root.transform() : root.transform()->Find(b.path);
    if (!t) return refuse("no such object");
    Component* found = nullptr;
    for (const auto& c : t->gameObject()->components()) {
        if (TypeMatches(c->GetType(), b.type)) {
            found = c.get();
            break;
        }
    }
    if (!found) return refuse("no such component");
    std::string fieldName = b.property;
    int component = -1;
    // Only a single character after the last dot is a suffix: "localPosition.x" gives field
    // "localPosition" and component 0.
    if (const auto dot = fieldName.rfind('.'); dot != std::string::npos && dot + 2 == fieldName.size()) {
        component = ComponentIndex(fieldName.back());
        if (component < 0) return refuse("unknown component suffix");
        fieldName.resize(dot);
    }
    if (fieldName == "enabled" && component < 0 && dynamic_cast<Behaviour*>(found)) {
        b.enabledFlag = true;
        b.target = Ref<Component>(found);
        return true;
    }
    const FieldInfo* field = found->GetType().FindField(fieldName);
    if (!field) return refuse("no such field");
    Json value;
    NoRefs writer;
    // A trial write shows the field's JSON shape, which decides whether a suffix is required, and
    // whether an index such as 3 for 'a' exists.
    field->write(*found, value, writer);
    if (component >= 0) {
        if (!value.is_array()) return refuse("the field has no components");
        if (static_cast<size_t>(component) >= value.size() || !value[static_cast<size_t>(component)].is_number())
            return refuse("the field has no such component");
    } else if (!value.is_number() && !value.is_boolean()) {
        return refuse(value.is_array() ? "a vector or colour field needs a component suffix" : "not a number");
    }
    b.field = field;
    b.component = component;
    b.target = Ref<Component>(found);
    return true;
}

void AnimationBindings::Write(Binding& b) {
    Component* c = b.target.Get();
    // With current value 10 and one sample of 20 at weight 0.25, sum is 5 and the result is 10 *
    // 0.75 + 5 = 12.5. With total weight 1 or more the current value drops out.
    auto mix = [&](double current) { return b.weight >= 1 ? b.sum / b.weight : current * (1 - b.weight) + b.sum; };
    if (b.enabledFlag) {
        auto* behaviour = static_cast<Behaviour*>(c);
        behaviour->SetEnabled(mix(behaviour->enabled() ? 1 : 0) >= 0.5);
        return;
    }
    Json value;
    NoRefs writer;
    // The whole field is read afresh so that changing one component writes the others back with
    // their present values.
    b.field->write(*c, value, writer);
    Json* slot = &value;
    if (b.component >= 0) {
        if (!value.is_array() || static_cast<size_t>(b.component) >= value.size()) return;
        slot = &value[static_cast<size_t>(b.component)];
    }
    if (slot->is_boolean()) {
        *slot = mix(slot->get<bool>() ? 1 : 0) >= 0.5;
    } else if (slot->is_number_integer()) {
        *slot = static_cast<std::int64_t>(std::llround(mix(slot->get<double>())));
    } else if (slot->is_number()) {
        *slot = FloatToJson(static_cast<float>(mix(slot->get<double>())));
    } else {
        return;
    }
    ValueReader reader;
    b.field->read(*c, value, reader);
    // A field write passes the transform's setters.
    if (auto* t = dynamic_cast<Transform*>(c)) t->Moved();
}

}  // namespace engine
