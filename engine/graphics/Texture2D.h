#pragma once
// A picture in memory: RGBA pixels, row 0 at the bottom. Decodes PNG (and JPEG) and
// encodes PNG for the asset database, web downloads and screen captures.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4 };

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 FromColor(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Texture2D : public Asset {
    ENGINE_OBJECT(Texture2D, Asset)
public:
    // Larger sides are refused: bad files must not exhaust memory.
    static constexpr int MAX_SIZE = 16384;

    Texture2D() = default;
    // Starts transparent black; sizes outside [0, MAX_SIZE] are clamped with a warning.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    // Pixel access needs a readable texture; the asset database marks those that are not.
    bool isReadable() const { return readable_; }
    void SetReadable(bool value) { readable_ = value; }

    // Coordinates are clamped to the edges.
    Color GetPixel(int x, int y) const;
    // Outside the texture: ignored.
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom.
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    // The stored pixels, for drawing (and for drawing into; Apply afterwards).
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }

    // Copies the screen's pixels in `source` (screen pixels, origin at the bottom left, as
    // last drawn) to this texture with the lower-left corner at (destX, destY). The
    // rectangle is taken in whole pixels (its corner rounded, its size truncated) and only
    // its part on the screen is read (one warning when it reaches beyond); what falls
    // outside this texture is dropped. Apply to finish.
    void ReadPixels(Rect source, int destX, int destY);

    // Marks the pixel changes as final; the renderer compares updateCount.
    void Apply() { ++updateCount_; }
    std::uint64_t updateCount() const { return updateCount_; }

    // Replaces size and pixels with the decoded PNG or JPEG picture. False (one warning,
    // texture unchanged) for data that is not a whole picture, or one larger than
    // PictureDecoder::MAX_SIDE on a side.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    bool LoadImage(std::string_view bytes);
    // Empty (with an error) for a texture that is not readable.
    std::vector<std::uint8_t> EncodeToPNG() const;

    // nullptr with a warning when the file is missing or not an image.
    static std::unique_ptr<Texture2D> LoadFromFile(const std::filesystem::path& path);

private:
    bool CheckReadable(const char* what) const;
    void CopyFrom(const Texture2D& source, Rect rect, int destX, int destY, const char* sourceName);

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = false;
    bool readable_ = true;
    mutable bool warnedUnreadable_ = false;
    std::uint64_t updateCount_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
