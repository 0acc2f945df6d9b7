/*
 * Builds PNG and JPEG files in memory with libpng and libjpeg and decodes them through
 * Texture2D::LoadImage, so the expected pixels follow from the samples that went in. Small helpers
 * then alter bytes of a finished PNG and, where a test must get past the checksum, renew it.
 * Samples are written top row first, but the texture keeps its bottom row first. A refused picture
 * must leave the texture as it was and log the reason; the table of bad files is also given to
 * PictureDecoder::Decode directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "engine/graphics/PictureDecoder.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The zero sizes have to be replaced before writing, since WritePng divides by the height. Both
// kinds of transparency end up in the tRNS chunk: paletteAlpha for palette pictures, and
// transparent, with its flag set, for a single see-through colour.
struct PngSpec {
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlace = false;
    Bytes samples;  // packed rows as the file stores them, top row first
    std::vector<png_color> palette;
    Bytes paletteAlpha;
    bool transparentColour = false;
    png_color_16 transparent{};
};

// The write callback for libpng. It finds the output vector through the pointer given to
// png_set_write_fn and appends a copy of each piece.
void AppendTo(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The order of calls is libpng's: palette and transparency must be set before png_write_info,
// which writes the chunks that stand ahead of the image data. No error handler is given, so a spec
// that libpng refuses ends the test program.
Bytes WritePng(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendTo, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colorType,
                 spec.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.paletteAlpha.empty()) {
        // The alpha list may be shorter than the palette, and the remaining colours are then
        // opaque: {0, 128} on three colours gives alphas 0, 128 and 255.
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
    }
    if (spec.transparentColour) png_set_tRNS(png, info, nullptr, 0, &spec.transparent);
    png_write_info(png, info);
    // All rows are equally long, so the length of one follows from the total: the 12 bytes of the
    // 2x2 RGB picture give 6 per row. This also works for depths that pack several pixels into a
    // byte.
    const size_t stride = spec.samples.size() / static_cast<size_t>(spec.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<png_bytep>(spec.samples.data()) + stride * y);
    // png_write_image makes the passes of an interlaced picture itself, so both kinds are given
    // the same plain rows.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// `scans`: a progressive scan script for a grey picture, empty for a baseline file.
Bytes WriteJpeg(int width, int height, int components, const Bytes& samples,
                const std::vector<jpeg_scan_info>& scans = {}) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal error, so the calls below need no checks of
    // their own.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    // Starting from null and 0 lets libjpeg allocate the buffer and replace it as the file grows.
    // Pointer and size are final only after jpeg_finish_compress, and the buffer is the caller's
    // to free.
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &memory, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space and overwrite quality and sampling, so this
    // call has to stand between those settings.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    // Equal sampling for all components keeps chroma at full resolution. With the usual halved
    // chroma, one 16-pixel unit would mix the colours of two neighbouring 8-pixel blocks.
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (!scans.empty()) {
        // Only the pointer is stored, so the script must stay alive until compression has
        // finished.
        c.scan_info = scans.data();
        c.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data()) + static_cast<size_t>(c.next_scanline) * width * components;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The file is copied out before the buffer is freed; jpeg_destroy_compress doesn't free it.
    Bytes out(memory, memory + size);
    jpeg_destroy_compress(&c);
    std::free(memory);
    return out;
}

// Solid 8x8 blocks, one colour each, left to right: decoded exactly at quality 100 when
// the colours are grey (their chroma is exactly neutral).
Bytes Blocks(const std::vector<Bytes>& colours, int components) {
    const int width = 8 * static_cast<int>(colours.size());
    Bytes samples;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < width; ++x) {
            // Columns 0 to 7 take the first colour, 8 to 15 the second, and so on.
            const Bytes& c = colours[static_cast<size_t>(x / 8)];
            // Each colour needs at least as many values as there are components; further ones are
            // ignored.
            samples.insert(samples.end(), c.begin(), c.begin() + components);
        }
    }
    return samples;
}

// The 4-byte big-endian field at `at`, and the CRC of the chunk that starts at `chunk`.
void Put32(Bytes& b, size_t at, std::uint32_t v) {
    // The highest byte goes first: 20480, which is 0x5000, is written as 00 00 50 00.
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
// A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The CRC covers type
// and data but not the length, hence length + 4 bytes from chunk + 4. For the 13-byte header chunk
// at offset 8 it is stored at 8 + 8 + 13 = 29. Call this after the last change to the chunk.
void FixCrc(Bytes& b, size_t chunk) {
    const std::uint32_t length = (std::uint32_t{b[chunk]} << 24) | (std::uint32_t{b[chunk + 1]} << 16) |
                                 (std::uint32_t{b[chunk + 2]} << 8) | b[chunk + 3];
    Put32(b, chunk + 8 + length, static_cast<std::uint32_t>(crc32(0, b.data() + chunk + 4, length + 4)));
}
// Steps from chunk to chunk, starting behind the 8-byte signature; 12 is the size of length, type
// and CRC around the data. Returns the offset of the chunk's length field, or b.size() if the type
// isn't there.
size_t FindChunk(const Bytes& b, const char* type) {
    for (size_t at = 8; at + 8 <= b.size();) {
        if (std::memcmp(b.data() + at + 4, type, 4) == 0) return at;
        at += 12 + ((std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
                    b[at + 3]);
    }
    return b.size();
}

// The four pixels all differ, so swapped rows, columns or colour channels would show.
const Bytes RGB_2X2 = {255, 0, 0, 0, 255, 0, /* lower row: */ 0, 0, 255, 10, 20, 30};

PngSpec Spec(int width, int height, int colorType, int depth, Bytes samples) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = colorType;
    spec.depth = depth;
    spec.samples = std::move(samples);
    return spec;
}

PngSpec Rgb2x2() { return Spec(2, 2, PNG_COLOR_TYPE_RGB, 8, RGB_2X2); }

// A case with no pixels has only its size and format checked in the loop; the two JPEG pictures
// are compared block by block afterwards.
struct Good {
    const char* name;
    Bytes file;
    int width, height;
    TextureFormat format;
    // Bottom row first, as the texture keeps them.
    std::vector<Color32> pixels;
    int tolerance = 0;
};

class PictureDecoderTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
};

TEST_F(PictureDecoderTest, FormatsDecodeToTheirPixels) {
    // One bit per pixel from the top: 1, 0, 1, and the other five bits only fill the byte.
    const PngSpec grey1 = Spec(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000});
    // Two pixels per byte: 0 and 5, then 15 and filling. A 4-bit value is stretched to 8 bits by
    // multiplying by 17, so 5 becomes 0x55 and 15 becomes 0xFF.
    const PngSpec grey4 = Spec(3, 1, PNG_COLOR_TYPE_GRAY, 4, {0x05, 0xF0});
    const PngSpec greyAlpha = Spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 50});
    // Two bits per pixel: the indices 0, 1, 2 and two bits of filling.
    PngSpec palette = Spec(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011000});
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    PngSpec paletteAlpha = palette;
    paletteAlpha.paletteAlpha = {0, 128};
    PngSpec rgbKey = Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    rgbKey.transparentColour = true;
    // The key equals the second pixel, which must come out with alpha 0 and its colour kept; the
    // first pixel stays opaque.
    rgbKey.transparent.red = 4;
    rgbKey.transparent.green = 5;
    rgbKey.transparent.blue = 6;
    // Each channel takes two bytes, the higher first, so 0x1234 is expected to become 0x12.
    const PngSpec rgba16 = Spec(1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
    PngSpec interlaced = Rgb2x2();
    interlaced.interlace = true;
    const Color32 opaqueWhite{255, 255, 255, 255}, opaqueBlack{0, 0, 0, 255};
    const std::vector<Color32> rgb2x2 = {{0, 0, 255, 255}, {10, 20, 30, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}};

    // The JPEG checks after the loop use positions 9 and 10, so a new row has to go behind those
    // two or the indices must change with it.
    const Good cases[] = {
        {"rgb png", WritePng(Rgb2x2()), 2, 2, TextureFormat::RGB24, rgb2x2},
        {"interlaced png", WritePng(interlaced), 2, 2, TextureFormat::RGB24, rgb2x2},
        {"grey 1-bit", WritePng(grey1), 3, 1, TextureFormat::RGB24, {opaqueWhite, opaqueBlack, opaqueWhite}},
        {"grey 4-bit",
         WritePng(grey4),
         3,
         1,
         TextureFormat::RGB24,
         {opaqueBlack, {0x55, 0x55, 0x55, 255}, opaqueWhite}},
        {"grey and alpha", WritePng(greyAlpha), 1, 1, TextureFormat::RGBA32, {{100, 100, 100, 50}}},
        {"palette",
         WritePng(palette),
         3,
         1,
         TextureFormat::RGB24,
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}},
        {"palette with alpha",
         WritePng(paletteAlpha),
         3,
         1,
         TextureFormat::RGBA32,
         {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}},
        {"rgb with a transparent colour",
         WritePng(rgbKey),
         2,
         1,
         TextureFormat::RGBA32,
         {{1, 2, 3, 255}, {4, 5, 6, 0}}},
        {"16-bit rgba keeps the high bytes", WritePng(rgba16), 1, 1, TextureFormat::RGBA32, {{0x12, 0x56, 0x9A, 0xDE}}},
        {"grey jpeg", WriteJpeg(16, 8, 1, Blocks({{30}, {220}}, 1)), 16, 8, TextureFormat::RGB24,
         std::vector<Color32>(), 0},
        {"colour jpeg", WriteJpeg(24, 8, 3, Blocks({{200, 200, 200}, {20, 20, 20}, {230, 20, 40}}, 3)), 24, 8,
         TextureFormat::RGB24, std::vector<Color32>(), 0},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D texture;
        ASSERT_TRUE(texture.LoadImage(c.file));
        EXPECT_EQ(texture.width(), c.width);
        EXPECT_EQ(texture.height(), c.height);
        EXPECT_EQ(texture.format(), c.format);
        if (!c.pixels.empty()) {
            EXPECT_EQ(texture.GetPixels32(), c.pixels);
        }
    }
    EXPECT_EQ(log.Count(LogType::Warning), 0u);

    // JPEG blocks: grey ones exactly, a coloured one within rounding of its colour.
    Texture2D grey, colour;
    ASSERT_TRUE(grey.LoadImage(cases[9].file));
    ASSERT_TRUE(colour.LoadImage(cases[10].file));
    // Every row of these pictures is alike, so the bottom-first order doesn't matter here. Adding
    // 8 or 16 to x moves to the next block in the same row.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(grey.pixels()[y * 16 + x], (Color32{30, 30, 30, 255}));
            EXPECT_EQ(grey.pixels()[y * 16 + x + 8], (Color32{220, 220, 220, 255}));
            EXPECT_EQ(colour.pixels()[y * 24 + x], (Color32{200, 200, 200, 255}));
            EXPECT_EQ(colour.pixels()[y * 24 + x + 8], (Color32{20, 20, 20, 255}));
            // A saturated colour passes through rounded luma and chroma values in both directions,
            // so up to 3 steps of difference are allowed.
            const Color32 red = colour.pixels()[y * 24 + x + 16];
            EXPECT_NEAR(red.r, 230, 3);
            EXPECT_NEAR(red.g, 20, 3);
            EXPECT_NEAR(red.b, 40, 3);
        }
    }
}

TEST_F(PictureDecoderTest, BadPicturesFailWithOneWarning) {
    const Bytes png = WritePng(Rgb2x2());
    Bytes badCrc = png;
    {
        const size_t idat = FindChunk(badCrc, "IDAT");
        // Two bytes of the length are enough, because the data of a four-pixel picture is far
        // below 65536 bytes.
        const std::uint32_t length = (std::uint32_t{badCrc[idat + 2]} << 8) | badCrc[idat + 3];
        badCrc[idat + 8 + length + 3] ^= 0x01;  // the CRC, the data left whole
    }
    Bytes hugePng = png;
    // Offset 16 is the width: 8 bytes of signature, then the length and type of the header chunk.
    // The CRC is renewed afterwards so that the file is refused for its size and not for its
    // checksum.
    Put32(hugePng, 16, 20480);
    FixCrc(hugePng, 8);
    Bytes wideByOne = png;
    Put32(wideByOne, 16, 4097);
    FixCrc(wideByOne, 8);
    // A small file that declares 10304x12288 in its frame header.
    Bytes hugeJpeg = WriteJpeg(8, 8, 3, Blocks({{1, 2, 3}}, 3));
    for (size_t i = 2; i + 9 < hugeJpeg.size(); ++i) {
        // FF C0 marks a baseline frame header. Two bytes of length and one of precision follow,
        // then height and width, each with the high byte first: 12288 is 0x3000 and 10304 is
        // 0x2840.
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            hugeJpeg[i + 5] = 12288 >> 8;
            hugeJpeg[i + 6] = 12288 & 0xFF;
            hugeJpeg[i + 7] = 10304 >> 8;
            hugeJpeg[i + 8] = 10304 & 0xFF;
            break;
        }
    }
    const Bytes jpeg = WriteJpeg(16, 16, 3, Blocks({{9, 9, 9}, {250, 250, 250}}, 3));

    // The truncated PNG loses 20 bytes: the 12-byte end chunk, the 4-byte CRC of the image data
    // and the last 4 bytes of that data. The size warnings quote the dimensions declared in the
    // header, though little or no matching pixel data follows.
    const struct {
        const char* name;
        Bytes file;
        const char* warning;
    } cases[] = {
        {"stb's Huffman overrun", {0xff, 0xd8, 0xff, 0xc4, 0x01, 0x01, 0x00, 0xc0, 0xc0}, "could not be decoded"},
        {"huge declared jpeg", hugeJpeg, "is 10304x12288, larger than 4096x4096"},
        {"huge declared png", hugePng, "is 20480x2, larger than 4096x4096"},
        {"one pixel too wide", wideByOne, "is 4097x2, larger than 4096x4096"},
        {"truncated png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size()) - 20), "could not be decoded"},
        {"png with a bad crc", badCrc, "CRC error"},
        {"truncated jpeg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size()) / 2),
         "could not be decoded"},
        {"signature alone", Bytes(png.begin(), png.begin() + 8), "could not be decoded"},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a'}, "is not a PNG or JPEG image"},
        {"empty", {}, "has no image data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // The texture starts 3 pixels wide, a width that none of the files declares, so a failed
        // load that touched it would show.
        Texture2D texture(3, 1);
        texture.SetPath("Assets/Pic.png");
        EXPECT_FALSE(texture.LoadImage(c.file));
        EXPECT_EQ(texture.width(), 3) << "unchanged";
        // This must stop the case on failure, because the next line reads the first warning for
        // its message.
        ASSERT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(c.warning)) << log.Messages(LogType::Warning)[0];
        EXPECT_TRUE(log.Contains("'Pic'")) << "names the picture";
        DecodedPicture picture;
        std::string error;
        // The same bytes go straight to the decoder, which must report failure by its result and
        // leave no pixels behind.
        EXPECT_FALSE(PictureDecoder::Decode(c.file, picture, error));
        EXPECT_TRUE(picture.rgba.empty());
    }
}

TEST_F(PictureDecoderTest, TheLargestAllowedSideLoads) {
    // The limit itself is allowed; the table above refuses one pixel more. A single grey row keeps
    // the data small, and checking the last pixel shows that the row was decoded to its end.
    const PngSpec spec = Spec(PictureDecoder::MAX_SIDE, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes(PictureDecoder::MAX_SIDE, 7));
    Texture2D texture;
    ASSERT_TRUE(texture.LoadImage(WritePng(spec)));
    EXPECT_EQ(texture.width(), PictureDecoder::MAX_SIDE);
    EXPECT_EQ(texture.GetPixels32().back(), (Color32{7, 7, 7, 255}));
}

// Each scan of a progressive file walks the whole picture: a file of many tiny scans is
// refused before they add up to minutes.
TEST_F(PictureDecoderTest, ProgressiveFilesWithTooManyScansAreRefused) {
    // Grey: the DC, then every AC coefficient alone in two steps of precision.
    std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 1}, {1, {0}, 0, 0, 1, 0}};
    // The first round sends each coefficient without its lowest bit, the second adds that bit.
    // With the two scans above this makes 2 + 2 * 63 = 128, over the limit of 100.
    for (int refine = 0; refine < 2; ++refine) {
        for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, refine, 1 - refine});
    }
    const Bytes samples = Blocks({{90}}, 1);
    Texture2D texture;
    EXPECT_FALSE(texture.LoadImage(WriteJpeg(8, 8, 1, samples, scans)));
    EXPECT_TRUE(log.Contains("more than 100 scans"));
    scans.resize(2);  // a file of two scans is fine
    // The two DC scans are kept, and this one sends the other 63 coefficients together at full
    // precision. The same texture is used again, so a refused load must not stop a later one from
    // working.
    scans.push_back({1, {0}, 1, 63, 0, 0});
    ASSERT_TRUE(texture.LoadImage(WriteJpeg(8, 8, 1, samples, scans)));
    EXPECT_EQ(texture.GetPixels32()[0], (Color32{90, 90, 90, 255}));
}

}  // namespace
}  // namespace engine
