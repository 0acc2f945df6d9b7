#pragma once
// Decodes PNG and JPEG files from outside (assets, downloads) with decoders made for
// untrusted input: the header is read first and a picture larger than MAX_SIDE on a side
// is refused before its pixels take any memory.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    // The file has an alpha channel (or a transparent colour).
    bool hasAlpha = false;
    // RGBA, 8 bits a channel, top row first.
    std::vector<std::uint8_t> rgba;
};

class PictureDecoder {
public:
    static constexpr int MAX_SIDE = 4096;

    // False with `error` set (why, in a few words) for data that is not a whole PNG or
    // JPEG picture of an allowed size; `out` is then left empty.
    static bool Decode(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::string& error);

    static bool IsPng(std::span<const std::uint8_t> bytes);
    static bool IsJpeg(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
