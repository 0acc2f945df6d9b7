/*
 * Turns C++ values into JSON and back, with the codec chosen at compile time from the field's
 * type. Codecs for vectors, arrays and records call the codec of each element or member, so nested
 * types work without extra code. A number, string, math type or color that does not fit is
 * reported through FieldReader::Fail and the field keeps its earlier value. Containers and records
 * wrap each inner read in PushPath and PopPath, which must stay paired, so that the reader knows
 * which element it is in.
 */
#pragma once
// How each kind of authored field is written to and read from a template.
// Included by TypeBuilder.h; specialise FieldCodec for new field kinds. A specialisation
// in a header that classes include declares Write and Read there and defines them in its
// source file, so that header needs no more of the JSON library than TypeRegistry.h.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Asset;
Json FloatToJson(float value);

// Declared but not defined here, so a field type without a specialisation fails to compile. The
// Enable parameter lets enable_if cover whole families of types, such as the integers and the
// enums.
template <class V, class Enable>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Write(const bool& v, Json& out, FieldWriter&) { out = v; }
    static void Read(bool& v, const Json& in, FieldReader& r) {
        // Integers are taken too: 0 is false and any other is true. A float such as 1.0 or a
        // string such as "true" is refused.
        if (in.is_boolean())
            v = in.get<bool>();
        else if (in.is_number_integer())
            v = in.get<std::int64_t>() != 0;
        else
            r.Fail("expected a bool");
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static void Write(const V& v, Json& out, FieldWriter&) { out = v; }
    static void Read(V& v, const Json& in, FieldReader& r) {
        // Tested before is_number_integer, which is also true for unsigned values: one above the
        // int64 range would come out wrong through the signed branch. For a uint8_t, 300 is above
        // 255 and is refused.
        if (in.is_number_unsigned()) {
            const auto u = in.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
                r.Fail("integer out of range");
            else
                v = static_cast<V>(u);
        } else if (in.is_number_integer()) {
            const auto i = in.get<std::int64_t>();
            // std::in_range compares by value across signedness, so -1 is refused for an unsigned
            // field instead of wrapping to its maximum.
            if (!std::in_range<V>(i))
                r.Fail("integer out of range");
            else
                v = static_cast<V>(i);
        } else if (in.is_number_float()) {
            // A fraction is cut towards zero: 2.9 reads as 2 and -2.9 as -2.
            const double d = in.get<double>();
            // Checked before the cast: a double out of the type's range is undefined behaviour.
            if (!(d >= static_cast<double>(std::numeric_limits<V>::lowest()) &&
                  d < static_cast<double>(std::numeric_limits<V>::max()) + 1.0))
                r.Fail("integer out of range");
            else
                v = static_cast<V>(d);
        } else {
            r.Fail("expected an integer");
        }
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    // Stored as the number, not the name: renumbering the enumerators changes what existing
    // templates mean.
    static void Write(const V& v, Json& out, FieldWriter&) { out = static_cast<std::int64_t>(v); }
    static void Read(V& v, const Json& in, FieldReader& r) {
        if (in.is_number_integer())
            v = static_cast<V>(in.get<std::int64_t>());
        else
            r.Fail("expected an enumeration value");
    }
};

namespace detail {
// A number beyond the float range (1e39, or 1e400, which parses as infinity) would read as
// infinity and be written back as null, which no longer loads: refused.
inline bool ReadFloat(const Json& in, float& out, FieldReader& r, const char* where = "") {
    // Each refusal returns before out is written, so callers may store the result only on true.
    if (!in.is_number()) {
        r.Fail(std::string("expected a number") + where);
        return false;
    }
    const double d = in.get<double>();
    // Up to half a step above the largest float it still rounds to that float, which is
    // also how that float is written (3.4028235e+38).
    constexpr double roundsToMax = 0x1.ffffffp+127;
    // Negated so that NaN, which fails every ordered comparison, is refused as well.
    if (!(std::fabs(d) < roundsToMax)) {
        r.Fail(std::string("expected a finite number within the float range") + where);
        return false;
    }
    constexpr float max = std::numeric_limits<float>::max();
    // Values between the largest float and the limit are clipped, not cast: as a double,
    // 3.4028235e+38 lies slightly above that float.
    out = d > max ? max : d < -max ? -max : static_cast<float>(d);
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<float> {
    static void Write(const float& v, Json& out, FieldWriter&) { out = FloatToJson(v); }
    static void Read(float& v, const Json& in, FieldReader& r) {
        float f = 0;
        if (detail::ReadFloat(in, f, r)) v = f;
    }
};

template <>
struct FieldCodec<double> {
    static void Write(const double& v, Json& out, FieldWriter&) { out = v; }
    // Infinity and NaN are kept out because JSON cannot hold them; the library writes them as
    // null, which is not a number when read again.
    static void Read(double& v, const Json& in, FieldReader& r) {
        if (!in.is_number())
            r.Fail("expected a number");
        else if (!std::isfinite(in.get<double>()))
            r.Fail("expected a finite number");
        else
            v = in.get<double>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Write(const std::string& v, Json& out, FieldWriter&) { out = v; }
    static void Read(std::string& v, const Json& in, FieldReader& r) {
        // Null is accepted as an empty string and replaces whatever the field held before.
        if (in.is_string())
            v = in.get<std::string>();
        else if (in.is_null())
            v.clear();
        else
            r.Fail("expected a string");
    }
};

namespace detail {
template <size_t N>
bool ReadFloats(const Json& in, float (&out)[N], FieldReader& r) {
    // Only too few elements are refused; numbers after the first N are ignored. On false, out may
    // be partly filled, so callers read into a local array and copy it only on success.
    if (!in.is_array() || in.size() < N) {
        r.Fail("expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        const std::string where = " at index " + std::to_string(i);
        if (!ReadFloat(in[i], out[i], r, where.c_str())) return false;
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static void Write(const Vector2& v, Json& out, FieldWriter&) {
        out = Json::array({FloatToJson(v.x), FloatToJson(v.y)});
    }
    static void Read(Vector2& v, const Json& in, FieldReader& r) {
        float f[2];
        if (detail::ReadFloats(in, f, r)) v = {f[0], f[1]};
    }
};

template <>
struct FieldCodec<Vector3> {
    static void Write(const Vector3& v, Json& out, FieldWriter&) {
        out = Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
    }
    static void Read(Vector3& v, const Json& in, FieldReader& r) {
        // Two numbers are a point with z at 0: [3, 4] gives (3, 4, 0). This needs its own branch
        // because ReadFloats for three would refuse the shorter array.
        if (in.is_array() && in.size() == 2) {
            float f[2];
            if (detail::ReadFloats(in, f, r)) v = {f[0], f[1], 0};
            return;
        }
        float f[3];
        if (detail::ReadFloats(in, f, r)) v = {f[0], f[1], f[2]};
    }
};

template <>
struct FieldCodec<Color> {
    static void Write(const Color& v, Json& out, FieldWriter&) {
        out = Json::array({FloatToJson(v.r), FloatToJson(v.g), FloatToJson(v.b), FloatToJson(v.a)});
    }
    static void Read(Color& v, const Json& in, FieldReader& r) {
        // Without a fourth number alpha is 1: [1, 0.5, 0] gives (1, 0.5, 0, 1).
        if (in.is_array() && in.size() == 3) {
            float f[3];
            if (detail::ReadFloats(in, f, r)) v = {f[0], f[1], f[2], 1};
            return;
        }
        float f[4];
        if (detail::ReadFloats(in, f, r)) v = {f[0], f[1], f[2], f[3]};
    }
};

// References to scene objects and components: {"ref": localId} inside a template,
// {"asset": path} for assets, null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Write(const Ref<T>& v, Json& out, FieldWriter& w) {
        out = w.WriteRef(static_cast<const Object*>(v.Get()));
    }
    static void Read(Ref<T>& v, const Json& in, FieldReader& r) {
        Object* o = nullptr;
        // Anything without a string under "asset", null included, goes to ReadRef.
        if (in.is_object() && in.contains("asset") && in["asset"].is_string()) {
            o = r.ReadAsset(in["asset"].get<std::string>(), TypeOf<T>());
        } else {
            o = r.ReadRef(in, TypeOf<T>());
        }
        // The field is assigned in every case: a null result, or an object that is not a T, leaves
        // an empty reference rather than the earlier one.
        v = Ref<T>(dynamic_cast<T*>(o));
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Write(const std::vector<V>& v, Json& out, FieldWriter& w) {
        out = Json::array();
        for (const auto& item : v) {
            Json j;
            FieldCodec<V>::Write(item, j, w);
            out.push_back(std::move(j));
        }
    }
    static void Read(std::vector<V>& v, const Json& in, FieldReader& r) {
        if (!in.is_array()) {
            r.Fail("expected an array");
            return;
        }
        // Cleared before resizing so that no old element survives. If Fail returns, an element
        // that cannot be read keeps its fresh default: [1, "x", 3] into ints gives 1, 0, 3.
        v.clear();
        v.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            r.PushPath("[" + std::to_string(i) + "]");
            FieldCodec<V>::Read(v[i], in[i], r);
            r.PopPath();
        }
    }
};

// Fixed-size arrays: exactly N elements; any other length is refused, not padded or cut.
template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
    static void Write(const std::array<V, N>& v, Json& out, FieldWriter& w) {
        out = Json::array();
        for (const auto& item : v) {
            Json j;
            FieldCodec<V>::Write(item, j, w);
            out.push_back(std::move(j));
        }
    }
    static void Read(std::array<V, N>& v, const Json& in, FieldReader& r) {
        // The length is checked before any element is touched, so a wrong length leaves the whole
        // array as it was.
        if (!in.is_array() || in.size() != N) {
            r.Fail("expected an array of " + std::to_string(N) + " elements");
            return;
        }
        for (std::size_t i = 0; i < N; ++i) {
            r.PushPath("[" + std::to_string(i) + "]");
            FieldCodec<V>::Read(v[i], in[i], r);
            r.PopPath();
        }
    }
};

// Plain records held by components: a struct with
//   static void Bind(engine::RecordBuilder<R>& b) { b.Field("name", &R::name); ... }
template <class R>
class RecordBuilder {
public:
    struct Entry {
        std::string name;
        std::function<void(const R&, Json&, FieldWriter&)> write;
        std::function<void(R&, const Json&, FieldReader&)> read;
        // Sets the member to V{}, not to the initialiser written in R: a float declared with = 1
        // becomes 0.
        std::function<void(R&)> zero;
    };
    template <class V>
    RecordBuilder& Field(std::string name, V R::*member) {
        // The lambdas capture only the pointer to member, so one entry serves every record of type
        // R. V is deduced from the member, which picks its codec here.
        entries.push_back(
            Entry{std::move(name),
                  [member](const R& rec, Json& out, FieldWriter& w) { FieldCodec<V>::Write(rec.*member, out, w); },
                  [member](R& rec, const Json& in, FieldReader& r) { FieldCodec<V>::Read(rec.*member, in, r); },
                  [member](R& rec) { rec.*member = V{}; }});
        return *this;
    }
    std::vector<Entry> entries;
};

// Satisfied by a static Bind that takes a RecordBuilder; a component whose Bind takes a
// TypeBuilder does not match.
template <class R>
concept BoundRecord = requires(RecordBuilder<R>& b) {
    R::Bind(b);
};

template <class R>
const std::vector<typename RecordBuilder<R>::Entry>& RecordFields() {
    // Bind runs once per record type, at first use, and its entries are kept until the program
    // ends. A Bind whose fields depend on changing state would stay at its first answer.
    static const auto fields = [] {
        RecordBuilder<R> b;
        R::Bind(b);
        return b.entries;
    }();
    return fields;
}

template <BoundRecord R>
struct FieldCodec<R> {
    static void Write(const R& v, Json& out, FieldWriter& w) {
        out = Json::object();
        for (const auto& f : RecordFields<R>()) {
            Json j;
            f.write(v, j, w);
            out[f.name] = std::move(j);
        }
    }
    static void Read(R& v, const Json& in, FieldReader& r) {
        if (!in.is_object()) {
            r.Fail("expected an object");
            return;
        }
        for (const auto& f : RecordFields<R>()) {
            auto it = in.find(f.name);
            // A missing field keeps the value the record already has, so templates written before
            // a field was added still load.
            if (it == in.end()) continue;
            r.PushPath(f.name);
            f.read(v, *it, r);
            r.PopPath();
        }
        // A second pass over the keys finds those that no field claimed. They only warn: a
        // misspelt name leaves its field unchanged above and is named here.
        for (const auto& [key, value] : in.items()) {
            (void)value;
            bool known = false;
            for (const auto& f : RecordFields<R>()) known = known || f.name == key;
            if (known) continue;
            r.PushPath(key);
            r.Warn("unknown field '" + key + "', ignored");
            r.PopPath();
        }
    }
};

}  // namespace engine
