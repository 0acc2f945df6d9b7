/*
 * Stores a rectangle as an array of four numbers; reading fills a local buffer first, so rejected
 * input leaves the old value untouched.
 */
#include "engine/ui/Rect.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void FieldCodec<Rect>::Write(const Rect& v, Json& out, FieldWriter&) {
    out = Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.width), FloatToJson(v.height)});
}

void FieldCodec<Rect>::Read(Rect& v, const Json& in, FieldReader& r) {
    float f[4];
    if (detail::ReadFloats(in, f, r)) v = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
