#!/usr/bin/env bash
# Writes the seed corpora of fuzz_picture and fuzz_font: small pictures made by libpng and
# libjpeg in each layout they write (and a few damaged ones), and small font subsets of the
# system's Thai and Devanagari fonts made by HarfBuzz. Run from anywhere; needs the build's
# packages (scripts/install-deps).
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/seeds.cpp" <<'EOF'
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
#include <hb-subset.h>

using Bytes = std::vector<unsigned char>;

static void Save(const std::string& path, const Bytes& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

static void PngWrite(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
static void PngFlush(png_structp) {}

// Pixels are a gradient in `channels` samples of `depth` bits.
static Bytes Png(int w, int h, int colorType, int depth, bool interlace, bool trns) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, w, h, depth, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    int channels = 1;
    if (colorType == PNG_COLOR_TYPE_RGB) channels = 3;
    if (colorType == PNG_COLOR_TYPE_RGBA) channels = 4;
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 4);
        if (trns) {
            png_byte alpha[2] = {0, 128};
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    } else if (trns) {
        png_color_16 colour{};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_zTXt;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("seed seed seed seed");
    png_set_text(png, info, &text, 1);
    png_set_gAMA(png, info, 0.45455);
    png_write_info(png, info);
    const int rowBytes = (w * channels * depth + 7) / 8;
    std::vector<Bytes> rows(h, Bytes(rowBytes));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < rowBytes; ++i) rows[y][i] = static_cast<unsigned char>(colorType == PNG_COLOR_TYPE_PALETTE ? (i + y) % (depth == 8 ? 4 : 256) * (depth == 8 ? 1 : 0x55) : i * 37 + y * 11);
        pointers.push_back(rows[y].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

static Bytes Jpeg(int w, int h, int components, J_COLOR_SPACE space, int sampling, bool progressive, bool arith,
                  int restart) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    if (components == 3) {
        c.comp_info[0].h_samp_factor = sampling;
        c.comp_info[0].v_samp_factor = sampling;
    }
    static std::vector<jpeg_scan_info> scans;
    if (progressive && components == 1) {
        // Every AC coefficient alone in two steps of precision: 128 scans, beyond the limit.
        scans = {{1, {0}, 0, 0, 0, 1}, {1, {0}, 0, 0, 1, 0}};
        for (int refine = 0; refine < 2; ++refine) {
            for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, refine, 1 - refine});
        }
        c.scan_info = scans.data();
        c.num_scans = static_cast<int>(scans.size());
    } else if (progressive) {
        jpeg_simple_progression(&c);
    }
    c.arith_code = arith ? TRUE : FALSE;
    c.restart_in_rows = restart;
    jpeg_start_compress(&c, TRUE);
    Bytes row(static_cast<size_t>(w) * components);
    while (c.next_scanline < c.image_height) {
        for (int i = 0; i < w * components; ++i) row[i] = static_cast<unsigned char>(i * 29 + c.next_scanline * 13);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

static void PngFixCrc(Bytes& b, size_t chunkStart) {
    const unsigned length = (b[chunkStart] << 24) | (b[chunkStart + 1] << 16) | (b[chunkStart + 2] << 8) | b[chunkStart + 3];
    const unsigned crc = crc32(0, b.data() + chunkStart + 4, length + 4);
    const size_t at = chunkStart + 8 + length;
    b[at] = crc >> 24; b[at + 1] = crc >> 16; b[at + 2] = crc >> 8; b[at + 3] = crc;
}

static void Subset(const char* from, const std::string& to, const char* text) {
    hb_blob_t* blob = hb_blob_create_from_file(from);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (const char* p = text; *p;) {
        unsigned c = static_cast<unsigned char>(*p);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
        hb_set_add(unicodes, cp);
        p += n;
    }
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_blob_t* out = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(out, &length);
    Save(to, Bytes(data, data + length));
    hb_blob_destroy(out);
    hb_face_destroy(subset);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

int main() {
    const std::string pic = "corpus/picture/", font = "corpus/font/";
    Save(pic + "rgb.png", Png(8, 6, PNG_COLOR_TYPE_RGB, 8, false, false));
    Save(pic + "rgba.png", Png(7, 5, PNG_COLOR_TYPE_RGBA, 8, false, false));
    Save(pic + "rgb16-interlaced.png", Png(9, 9, PNG_COLOR_TYPE_RGB, 16, true, false));
    Save(pic + "grey1.png", Png(13, 3, PNG_COLOR_TYPE_GRAY, 1, false, false));
    Save(pic + "grey4-trns.png", Png(5, 5, PNG_COLOR_TYPE_GRAY, 4, false, true));
    Save(pic + "grey-alpha16.png", Png(4, 4, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false));
    Save(pic + "palette2-trns.png", Png(6, 4, PNG_COLOR_TYPE_PALETTE, 2, false, true));
    Save(pic + "palette8-interlaced.png", Png(10, 10, PNG_COLOR_TYPE_PALETTE, 8, true, false));
    Bytes png = Png(8, 6, PNG_COLOR_TYPE_RGB, 8, false, false);
    Bytes truncated(png.begin(), png.begin() + png.size() / 2);
    Save(pic + "truncated.png", truncated);
    Bytes badCrc = png;
    badCrc[29] ^= 0xFF;  // IHDR's CRC
    Save(pic + "bad-crc.png", badCrc);
    Bytes huge = png;
    huge[16] = 0; huge[17] = 0; huge[18] = 0x50; huge[19] = 0;  // 20480 wide
    PngFixCrc(huge, 8);
    Save(pic + "huge.png", huge);

    Save(pic + "rgb444.jpg", Jpeg(8, 8, 3, JCS_RGB, 1, false, false, 0));
    Save(pic + "rgb420-restart.jpg", Jpeg(24, 16, 3, JCS_RGB, 2, false, false, 1));
    Save(pic + "grey.jpg", Jpeg(9, 7, 1, JCS_GRAYSCALE, 1, false, false, 0));
    Save(pic + "progressive.jpg", Jpeg(16, 16, 3, JCS_RGB, 2, true, false, 0));
    Save(pic + "many-scans.jpg", Jpeg(8, 8, 1, JCS_GRAYSCALE, 1, true, false, 0));
    Save(pic + "arithmetic.jpg", Jpeg(16, 8, 3, JCS_RGB, 1, false, true, 0));
    Save(pic + "cmyk.jpg", Jpeg(8, 8, 4, JCS_CMYK, 1, false, false, 0));
    Bytes jpeg = Jpeg(8, 8, 3, JCS_RGB, 1, false, false, 0);
    Save(pic + "truncated.jpg", Bytes(jpeg.begin(), jpeg.end() - 40));
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // SOF0: 10304x12288, as a known bad file declares
            jpeg[i + 5] = 12288 >> 8; jpeg[i + 6] = 12288 & 0xFF; jpeg[i + 7] = 10304 >> 8; jpeg[i + 8] = 10304 & 0xFF;
            break;
        }
    }
    Save(pic + "huge.jpg", jpeg);
    Save(pic + "huffman-overrun.jpg", Bytes{0xff, 0xd8, 0xff, 0xc4, 0x01, 0x01, 0x00, 0xc0, 0xc0});

    Subset("/usr/share/fonts/truetype/tlwg/Garuda.ttf", font + "garuda-subset.ttf",
           "Tallmoor 0123456789 fiflAVabcdefghijklmnopqrstuvwxyz \xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\x94\xE0\xB8\xB5\xE0\xB8\x81\xE0\xB9\x8A\xE0\xB8\xB4\xE0\xB9\x89\xE0\xB8\xB3");
    Subset("/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", font + "lohit-subset.ttf",
           "Hindi \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xB0\xE0\xA5\x8D");
    return 0;
}
EOF
c++ -std=c++17 -O1 -w -I/usr/include/harfbuzz "$work/seeds.cpp" -o "$work/seeds" -lpng -ljpeg -lz -lharfbuzz-subset -lharfbuzz
mkdir -p corpus/picture corpus/font
"$work/seeds"
cp ../fixtures/fonts/bad-cmap-offsets.ttf ../fixtures/fonts/bad-hmtx-count.ttf corpus/font/
