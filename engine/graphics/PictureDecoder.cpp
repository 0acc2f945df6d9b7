#include "engine/graphics/PictureDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <png.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace engine {
namespace {

constexpr std::size_t MESSAGE_SIZE = 200;

void CopyMessage(char (&to)[MESSAGE_SIZE], const char* from) {
    std::snprintf(to, MESSAGE_SIZE, "%s", from ? from : "");
}

std::string SizeRefused(unsigned long width, unsigned long height) {
    const std::string side = std::to_string(PictureDecoder::MAX_SIDE);
    return "is " + std::to_string(width) + "x" + std::to_string(height) + ", larger than " + side + "x" + side;
}

// --- PNG -------------------------------------------------------------------------------

// libpng's callbacks reach this through its error and io pointers. The message is copied
// into place: libpng may format it in a buffer that the jump leaves behind.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[MESSAGE_SIZE] = {};
};

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    CopyMessage(source->message, message);
    png_longjmp(png, 1);
}

// Damage that libpng reads past (a bad CRC on a chunk that is dropped anyway) is not worth
// a line each; what cannot be read fails the picture.
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep data, std::size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->offset) png_error(png, "the file ends early");
    std::memcpy(data, source->bytes.data() + source->offset, length);
    source->offset += length;
}

// The only frame between setjmp and libpng: a jump back skips no destructor, and what it
// fills lives in the caller.
bool ReadPng(png_structp png, png_infop info, PngSource& source, DecodedPicture& out, std::vector<png_bytep>& rows,
             std::string& error) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, PngRead);
    // Every chunk but the picture's own (IHDR, PLTE, tRNS, IDAT, IEND) is skipped unread, as
    // the pixels have always been read without colour management or text: none of those
    // parsers sees outside data.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (width > PictureDecoder::MAX_SIDE || height > PictureDecoder::MAX_SIDE) {
        error = SizeRefused(width, height);
        return false;
    }
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette, grey and 16-bit files all come out as 8-bit RGBA; the high byte of 16 bits.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row layout");
    out.rgba.resize(stride * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + stride * y;
    png_read_image(png, rows.data());
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = hasAlpha;
    return true;
}

bool DecodePng(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::string& error) {
    PngSource source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "could not be decoded (out of memory)";
        return false;
    }
    std::vector<png_bytep> rows;
    bool ok = false;
    try {
        ok = ReadPng(png, info, source, out, rows, error);
    } catch (const std::bad_alloc&) {
        CopyMessage(source.message, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok && error.empty()) error = std::string("could not be decoded (") + source.message + ")";
    return ok;
}

// --- JPEG ------------------------------------------------------------------------------

// Progressive files normally have about ten scans; each one walks the whole picture, so a
// small file of thousands of scans would take minutes.
constexpr int MAX_SCANS = 100;
// Bounds libjpeg's own working memory (a progressive 4096x4096 picture needs about 130 MB).
constexpr long MAX_JPEG_MEMORY = 192L * 1024 * 1024;

struct JpegErrors {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[MESSAGE_SIZE] = {};
};

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    CopyMessage(errors->message, text);
    std::longjmp(errors->jump, 1);
}

// Warnings that mean the picture's data is damaged or missing (libjpeg would fill the rest
// with grey) fail the picture like any damaged file; the rest are harmless and silent.
void JpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_HIT_MARKER:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_NOT_SEQUENTIAL: JpegErrorExit(info);
        default: return;
    }
}

void JpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= MAX_SCANS) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    CopyMessage(errors->message, ("more than " + std::to_string(MAX_SCANS) + " scans").c_str());
    std::longjmp(errors->jump, 1);
}

// Adobe files store CMYK inverted; this is how they have always been shown.
std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    const unsigned t = static_cast<unsigned>(a) * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// As for PNG: the one frame between setjmp and libjpeg.
bool ReadJpeg(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const std::uint8_t> bytes,
              DecodedPicture& out, std::string& error) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = MAX_JPEG_MEMORY;
    info.progress = &errors.progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        CopyMessage(errors.message, "no picture in the file");
        return false;
    }
    if (info.image_width > PictureDecoder::MAX_SIDE || info.image_height > PictureDecoder::MAX_SIDE) {
        error = SizeRefused(info.image_width, info.image_height);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != info.image_width ||
        info.output_height != info.image_height) {
        CopyMessage(errors.message, "unexpected output layout");
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    out.rgba.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            CopyMessage(errors.message, "the file ends early");
            return false;
        }
    }
    if (cmyk) {
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            std::uint8_t* p = out.rgba.data() + i;
            const std::uint8_t k = p[3];
            p[0] = Multiply(p[0], k);
            p[1] = Multiply(p[1], k);
            p[2] = Multiply(p[2], k);
            p[3] = 255;
        }
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.hasAlpha = false;
    return true;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::string& error) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.emit_message = JpegMessage;
    errors.progress.progress_monitor = JpegProgress;
    bool ok = false;
    try {
        ok = ReadJpeg(info, errors, bytes, out, error);
    } catch (const std::bad_alloc&) {
        CopyMessage(errors.message, "out of memory");
    }
    jpeg_destroy_decompress(&info);
    if (!ok && error.empty()) error = std::string("could not be decoded (") + errors.message + ")";
    return ok;
}

}  // namespace

bool PictureDecoder::IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool PictureDecoder::IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool PictureDecoder::Decode(std::span<const std::uint8_t> bytes, DecodedPicture& out, std::string& error) {
    out = {};
    error.clear();
    bool ok = false;
    if (IsPng(bytes)) {
        ok = DecodePng(bytes, out, error);
    } else if (IsJpeg(bytes)) {
        ok = DecodeJpeg(bytes, out, error);
    } else {
        error = "is not a PNG or JPEG image";
    }
    if (!ok) out = {};
    return ok;
}

}  // namespace engine
