/*
 * Stores a Vector4 as a JSON array of four numbers and reads it back in the same order.
 */
#include "engine/ui/Vector4.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void FieldCodec<Vector4>::Write(const Vector4& v, Json& out, FieldWriter&) {
    out = Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z), FloatToJson(v.w)});
}

void FieldCodec<Vector4>::Read(Vector4& v, const Json& in, FieldReader& r) {
    float f[4];
    // When ReadFloats returns false, v keeps its value.
    if (detail::ReadFloats(in, f, r)) v = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
