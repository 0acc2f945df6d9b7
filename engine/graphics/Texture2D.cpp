/*
 * Keeps a picture in memory as one array of 8-bit RGBA pixels, bottom row first, and reads,
 * writes, decodes and encodes it. Pixel (x, y) sits at y * width + x, so the two sizes and the
 * array have to change together. An RGB24 texture still stores four channels, and the code that
 * writes its pixels keeps alpha at 255. The pixel accessors, ReadPixels and EncodeToPNG ask
 * CheckReadable first and do nothing, or return an empty or clear result, when it refuses.
 */
#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/PictureDecoder.h"
#include "engine/render/ScreenBuffer.h"

#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

namespace engine {

ENGINE_REGISTER(Texture2D, "engine.Texture2D")

namespace {

std::uint8_t ToByte(float v) {
    // The negated test sends NaN to 0 along with zero and negatives, so lround sees only values
    // between 0 and 1; 0.5 gives 127.5, which rounds to 128.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

// Negative sizes become 0, giving an empty texture, and large ones stop at MAX_SIZE; the
// multiplication that sizes the pixel array relies on that range.
int ClampSize(int v, const char* what) {
    if (v >= 0 && v <= Texture2D::MAX_SIZE) return v;
    Log::Warning(std::string("Texture2D: ") + what + " " + std::to_string(v) + " out of range, clamped");
    return std::clamp(v, 0, Texture2D::MAX_SIZE);
}

// Output callback for the PNG encoder; `context` is the vector EncodeToPNG passes in. It appends,
// so the bytes stay in order however many pieces they come in.
void WriteToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Color32 Color32::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(ClampSize(width, "width")), height_(ClampSize(height, "height")), format_(format), mipChain_(mipChain) {
    // A new RGB24 texture starts opaque black, as its alpha must be 255 from the start; other
    // formats start with a default Color32.
    const Color32 start = format == TextureFormat::RGB24 ? Color32{0, 0, 0, 255} : Color32{};
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), start);
}

// Logs an error only while the flag is unset, and the flag is shared by all callers: after
// GetPixel has been refused, a refused SetPixel returns false silently. This keeps a per-pixel
// loop from flooding the log.
bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) return true;
    if (!warnedUnreadable_) {
        warnedUnreadable_ = true;
        Log::Error("Texture2D '" + GetName() + "' is not readable; " + what + " refused");
    }
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    // The empty test has to come before the clamps: with a width of 0 the upper bound would be -1,
    // below the lower one, which std::clamp does not allow.
    if (!CheckReadable("GetPixel") || pixels_.empty()) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)].ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (!CheckReadable("SetPixel")) return;
    // Writes outside the texture are dropped, unlike reads in GetPixel, which take the nearest
    // edge pixel. This test also covers an empty texture.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 c = Color32::FromColor(color);
    if (format_ == TextureFormat::RGB24) c.a = 255;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    if (!CheckReadable("GetPixels")) return out;
    out.reserve(pixels_.size());
    for (const Color32& c : pixels_) out.push_back(c.ToColor());
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return;
    // The count must match exactly; on a mismatch nothing is written, so the old pixels stay
    // whole.
    if (colors.size() != pixels_.size()) {
        Log::Error("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                   std::to_string(pixels_.size()) + " pixels");
        return;
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        pixels_[i] = Color32::FromColor(colors[i]);
        if (format_ == TextureFormat::RGB24) pixels_[i].a = 255;
    }
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return pixels_;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (colors.size() != pixels_.size()) {
        Log::Error("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                   std::to_string(pixels_.size()) + " pixels");
        return;
    }
    pixels_ = colors;
    if (format_ == TextureFormat::RGB24) {
        for (auto& c : pixels_) c.a = 255;
    }
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    if (!CheckReadable("ReadPixels")) return;
    CopyFrom(ScreenBuffer::Frame(), source, destX, destY, "screen");
}

// Copies a rectangle of `from` to (destX, destY) here, cutting it to both textures. What is cut
// from the source is logged; what falls outside this texture is skipped silently.
void Texture2D::CopyFrom(const Texture2D& from, Rect rect, int destX, int destY, const char* sourceName) {
    auto text = [](float v) { return std::to_string(v); };
    const std::string described =
        "(" + text(rect.x) + ", " + text(rect.y) + ", " + text(rect.width) + ", " + text(rect.height) + ")";
    // The bound keeps the float to int casts below defined and x0 + w free of overflow; NaN and
    // infinity are refused for the same reason.
    const float limit = static_cast<float>(MAX_SIZE) * 4;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height) ||
        std::fabs(rect.x) > limit || std::fabs(rect.y) > limit || std::fabs(rect.width) > limit ||
        std::fabs(rect.height) > limit) {
        Log::Warning("Texture2D.ReadPixels: rectangle " + described + " refused, nothing read");
        return;
    }
    // The origin rounds to the nearest pixel, halves upward (2.5 gives 3), while the size drops
    // its fraction (3.9 gives 3) and a negative size becomes 0.
    const int x0 = static_cast<int>(std::floor(rect.x + 0.5f));
    const int y0 = static_cast<int>(std::floor(rect.y + 0.5f));
    const int w = std::max(0, static_cast<int>(rect.width));
    const int h = std::max(0, static_cast<int>(rect.height));
    const int fromX = std::max(x0, 0), toX = std::min(x0 + w, from.width_);
    const int fromY = std::max(y0, 0), toY = std::min(y0 + h, from.height_);
    if (fromX != x0 || fromY != y0 || toX != x0 + w || toY != y0 + h) {
        Log::Warning("Texture2D.ReadPixels: rectangle " + described + " reaches outside the " +
                     std::to_string(from.width_) + "x" + std::to_string(from.height_) + " " + sourceName +
                     "; only the part on it is read");
    }
    for (int y = fromY; y < toY; ++y) {
        // Offsets count from the unclipped corner, so the remaining pixels keep their place: with
        // x0 = -2 and destX = 0, source column 0 lands in column 2.
        const int ty = destY + (y - y0);
        if (ty < 0 || ty >= height_) continue;
        for (int x = fromX; x < toX; ++x) {
            const int tx = destX + (x - x0);
            if (tx < 0 || tx >= width_) continue;
            Color32 c =
                from.pixels_[static_cast<size_t>(y) * static_cast<size_t>(from.width_) + static_cast<size_t>(x)];
            if (format_ == TextureFormat::RGB24) c.a = 255;
            pixels_[static_cast<size_t>(ty) * static_cast<size_t>(width_) + static_cast<size_t>(tx)] = c;
        }
    }
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    const std::string name = GetName().empty() ? std::string("texture") : "'" + GetName() + "'";
    if (bytes.empty()) {
        Log::Warning("Texture2D.LoadImage: " + name + " has no image data");
        return false;
    }
    // Decoding goes into a separate picture, so a failure returns with this texture's size, format
    // and pixels unchanged.
    DecodedPicture picture;
    std::string error;
    if (!PictureDecoder::Decode(bytes, picture, error)) {
        Log::Warning("Texture2D.LoadImage: " + name + " " + error);
        return false;
    }
    const int w = picture.width, h = picture.height;
    width_ = w;
    height_ = h;
    // The file decides the format, replacing the previous one. The decoder fills alpha with 255
    // when the file has none, so the RGB24 rule holds without a pass over the pixels.
    format_ = picture.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y) {
        // With a height of 3, texture row 0 comes from file row 2 and row 2 from file row 0.
        const std::uint8_t* row = picture.rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + static_cast<size_t>(x) * 4;
            pixels_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {p[0], p[1], p[2],
                                                                                                 p[3]};
        }
    }
    // Called last, once size, format and pixels agree with each other.
    Apply();
    return true;
}

bool Texture2D::LoadImage(std::string_view bytes) {
    return LoadImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<std::uint8_t> out;
    if (!CheckReadable("EncodeToPNG") || width_ == 0 || height_ == 0) return out;
    // RGB24 is written with three channels, leaving out its constant alpha.
    const int comp = format_ == TextureFormat::RGBA32 ? 4 : 3;
    std::vector<std::uint8_t> rows(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                                   static_cast<size_t>(comp));
    size_t k = 0;
    // Runs from the last row down because PNG wants the top row first. Rows are packed without
    // padding, hence the stride of width_ * comp given to the encoder.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const Color32& c = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            rows[k++] = c.r;
            rows[k++] = c.g;
            rows[k++] = c.b;
            if (comp == 4) rows[k++] = c.a;
        }
    }
    if (!stbi_write_png_to_func(WriteToVector, &out, width_, height_, comp, rows.data(), width_ * comp)) {
        Log::Error("Texture2D.EncodeToPNG: encoding failed");
        // Drops any partial output, so a failed encoding returns an empty vector.
        out.clear();
    }
    return out;
}

std::unique_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Texture2D: cannot open '" + path.string() + "'");
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. An empty file gives an empty vector, which LoadImage refuses.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_unique<Texture2D>();
    // Set before decoding so that the path is in place when LoadImage asks GetName for its
    // warnings.
    texture->SetPath(path.generic_string());
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

}  // namespace engine
