/*
 * Loads a font held in memory, shapes and measures text with HarfBuzz, and draws glyphs to
 * coverage bitmaps with FreeType. Until Load succeeds, measurements are zero and shaping and
 * drawing give empty results. Metrics stay in font units and are scaled by emScale and the
 * requested size on the way out. Shape returns glyph indices, which are what RenderGlyph takes,
 * not characters. The const methods fill caches and change the FreeType face without locking, so
 * calls on one Font must not overlap between threads.
 */
#include "engine/graphics/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/Utf8.h"

namespace engine {

ENGINE_REGISTER(Font, "engine.Font")

namespace {

// Drawn glyphs are kept per size; a text in many sizes must not grow the cache forever.
constexpr size_t MAX_CACHED_GLYPHS = 4096;
// The limit also keeps the size inside its 14 bits of the glyph cache key; a much larger one would
// spill into the glyph index.
constexpr int MAX_GLYPH_PIXELS = 1024;

// Reads a big-endian 16-bit value: bytes 1, 2 give 258. Past the end it gives 0, so the table
// checks in Load can run on missing or cut-off tables.
std::uint32_t Be16(const std::vector<FT_Byte>& d, size_t at) {
    return at + 2 <= d.size() ? (std::uint32_t{d[at]} << 8) | d[at + 1] : 0;
}

// The first call, without a buffer, only asks for the length; the second fills the table. A
// missing or unreadable table comes back empty.
std::vector<FT_Byte> SfntTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) return {};
    return table;
}

}  // namespace

struct Font::Impl {
    // The FreeType face and the HarfBuzz blob read straight from this buffer without copying it,
    // so it must not change or move while either exists.
    std::vector<std::uint8_t> bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    bool loaded = false;
    float emScale = 0;  // font units to pixels at size 1
    int ascent = 0, descent = 0, lineHeight = 0;
    // Kept unscaled, so one entry per character serves all sizes.
    mutable std::unordered_map<char32_t, long> advances;  // font units
    mutable std::unordered_map<std::uint64_t, GlyphBitmap> glyphs;
    // The empty bitmap RenderGlyph refers to when it refuses a request, as it returns a reference.
    GlyphBitmap none;

    // The face must go before the library, because FT_Done_FreeType also frees faces still open
    // and a later FT_Done_Face would free them twice. `bytes` is destroyed after this body, so it
    // outlives its readers.
    ~Impl() {
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::Load(std::span<const std::uint8_t> bytes) {
    // Starting from a fresh Impl drops both caches and the old font, even if this load then fails.
    // References from RenderGlyph or data() end here, so `bytes` must not be a view of this font's
    // own data().
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.bytes.assign(bytes.begin(), bytes.end());
    // Replacing impl_ destroys the object `m` refers to, so callers must return right after it.
    auto refuse = [&] {
        Log::Warning("Font '" + GetName() + "' is not a readable TrueType font; its text measures as empty");
        impl_ = std::make_unique<Impl>();
        return false;
    };
    if (m.bytes.empty() || FT_Init_FreeType(&m.library) != 0) return refuse();
    // Face 0: the font itself, or the first face of a collection.
    if (FT_New_Memory_Face(m.library, m.bytes.data(), static_cast<FT_Long>(m.bytes.size()), 0, &m.face) != 0) {
        // Makes sure ~Impl, which runs inside refuse(), does not release a face that was never
        // opened.
        m.face = nullptr;
        return refuse();
    }
    // A zero em size would divide by zero in emScale below.
    if (!FT_IS_SCALABLE(m.face) || m.face->units_per_EM == 0) return refuse();

    // FreeType skips character maps it cannot read and bounds every metrics read; say so
    // once, as such a font shows placeholders or zero advances where the table is broken.
    const std::vector<FT_Byte> cmap = SfntTable(m.face, TTAG_cmap);
    const std::uint32_t maps = Be16(cmap, 2);
    std::uint32_t outside = 0;
    for (std::uint32_t i = 0; i < maps; ++i) {
        // The table starts with a 4-byte header holding the record count at byte 2, followed by
        // 8-byte records with the map's offset in their last four bytes. Record 1 starts at 12 and
        // its offset at 16. The 64-bit `at` keeps `at + 4` from wrapping.
        const size_t record = 4 + size_t{i} * 8;
        const std::uint64_t at = (std::uint64_t{Be16(cmap, record + 4)} << 16) | Be16(cmap, record + 6);
        if (record + 8 > cmap.size() || at + 4 > cmap.size()) ++outside;
    }
    if (outside > 0) {
        Log::Warning("Font '" + GetName() + "': " + std::to_string(outside) + " of " + std::to_string(maps) +
                     " character maps point outside their table and are skipped");
    }
    const std::vector<FT_Byte> hhea = SfntTable(m.face, TTAG_hhea);
    const std::uint64_t longMetrics = Be16(hhea, 34);
    const std::uint64_t glyphCount = static_cast<std::uint64_t>(std::max<FT_Long>(m.face->num_glyphs, 0));
    FT_ULong hmtxLength = 0;
    if (FT_Load_Sfnt_Table(m.face, TTAG_hmtx, 0, nullptr, &hmtxLength) != 0) hmtxLength = 0;
    // The first longMetrics glyphs take 4 bytes each and the rest 2: 3 long entries in a font of
    // 10 glyphs need 12 + 14 = 26 bytes. A shortfall is only logged, and loading goes on.
    const std::uint64_t needed = longMetrics * 4 + (glyphCount > longMetrics ? (glyphCount - longMetrics) * 2 : 0);
    if (longMetrics == 0 || needed > hmtxLength) {
        Log::Warning("Font '" + GetName() + "': the horizontal metrics table holds " + std::to_string(hmtxLength) +
                     " bytes where its header needs " + std::to_string(needed) + "; missing advances read as zero");
    }

    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(m.bytes.data()),
                                     static_cast<unsigned>(m.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // A new HarfBuzz font is scaled to the face's units per em, so shaped positions come out in
    // font units; Shape relies on this when it multiplies by emScale.
    m.shaper = hb_font_create(face);
    // The font holds a reference to the face and the face to the blob, so only these local
    // references are dropped; hb_font_destroy later releases the whole chain.
    hb_face_destroy(face);
    hb_blob_destroy(blob);

    m.loaded = true;
    // With 2048 units per em, an advance of 1024 units at size 16 becomes 8 pixels.
    m.emScale = 1.0f / static_cast<float>(m.face->units_per_EM);
    m.ascent = m.face->ascender;
    m.descent = m.face->descender;
    m.lineHeight = m.face->height;
    return true;
}

// Returns a font even when the bytes are refused, so callers check isLoaded() rather than the
// pointer.
std::unique_ptr<Font> Font::LoadFromBytes(std::span<const std::uint8_t> bytes, std::string name) {
    auto font = std::make_unique<Font>();
    if (!name.empty()) font->SetPath(std::move(name));
    font->Load(bytes);
    return font;
}

std::unique_ptr<Font> Font::LoadFromFile(const std::filesystem::path& path) {
    auto font = std::make_unique<Font>();
    font->SetPath(path.generic_string());
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Font '" + font->GetName() + "' cannot be opened at '" + path.string() +
                     "'; its text measures as empty");
        return font;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    font->Load(bytes);
    return font;
}

bool Font::isLoaded() const { return impl_->loaded; }

bool Font::HasCharacter(char32_t codepoint) const {
    // Glyph index 0 stands for a missing character.
    return impl_->loaded && FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

float Font::GetCharacterAdvance(char32_t codepoint, float size) const {
    if (!impl_->loaded) return 0;
    auto it = impl_->advances.find(codepoint);
    if (it == impl_->advances.end()) {
        FT_Fixed advance = 0;
        // A character the font lacks has index 0 and so gets the placeholder glyph's advance. A
        // failed lookup is cached as 0 and not tried again.
        if (FT_Get_Advance(impl_->face, FT_Get_Char_Index(impl_->face, codepoint), FT_LOAD_NO_SCALE, &advance) != 0) {
            advance = 0;
        }
        it = impl_->advances.emplace(codepoint, static_cast<long>(advance)).first;
    }
    return static_cast<float>(it->second) * impl_->emScale * size;
}

float Font::GetAscent(float size) const { return static_cast<float>(impl_->ascent) * impl_->emScale * size; }

float Font::GetDescent(float size) const { return static_cast<float>(impl_->descent) * impl_->emScale * size; }

float Font::GetLineHeight(float size) const { return static_cast<float>(impl_->lineHeight) * impl_->emScale * size; }

// Sums shaped advances, so kerning and ligatures count; the result can differ from adding up
// GetCharacterAdvance.
float Font::MeasureString(std::string_view text, float size) const {
    float width = 0;
    for (const ShapedGlyph& g : Shape(text, size)) width += g.xAdvance;
    return width;
}

std::vector<ShapedGlyph> Font::Shape(std::string_view text, float size) const {
    std::vector<ShapedGlyph> out;
    // HarfBuzz takes the length as an int, hence the upper bound.
    if (!impl_->loaded || text.empty() || text.size() > static_cast<size_t>(INT32_MAX)) return out;
    hb_buffer_t* buffer = hb_buffer_create();
    const int length = static_cast<int>(text.size());
    hb_buffer_add_utf8(buffer, text.data(), length, 0, length);
    // Sets direction, script and language from the text, which shaping needs. The whole string is
    // treated as a single run.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(impl_->shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    const float k = impl_->emScale * size;
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // After hb_shape, `codepoint` holds a glyph index. `cluster` is the byte offset in the
        // UTF-8 text the glyph came from; several glyphs may share one.
        out.push_back({info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance) * k,
                       static_cast<float>(pos[i].x_offset) * k, static_cast<float>(pos[i].y_offset) * k});
    }
    hb_buffer_destroy(buffer);
    return out;
}

// The returned reference lasts until the cache is next emptied or the font is loaded again, so
// callers should not keep it across further calls.
const GlyphBitmap& Font::RenderGlyph(std::uint32_t glyph, int pixelSize, bool bold, bool italic) const {
    Impl& m = *impl_;
    if (!m.loaded || pixelSize <= 0 || pixelSize > MAX_GLYPH_PIXELS) return m.none;
    // Bit 0 is bold, bit 1 italic, the size starts at bit 2 and the glyph at bit 16. Glyph 5 at
    // size 20 in bold gives 327680 + 80 + 1 = 327761.
    const std::uint64_t key = (std::uint64_t{glyph} << 16) | (static_cast<std::uint64_t>(pixelSize) << 2) |
                              (bold ? 1u : 0u) | (italic ? 2u : 0u);
    if (auto it = m.glyphs.find(key); it != m.glyphs.end()) return it->second;
    // Emptied before the new entry is inserted; doing it afterwards would destroy the entry `out`
    // refers to.
    if (m.glyphs.size() >= MAX_CACHED_GLYPHS) m.glyphs.clear();
    // The entry exists before drawing starts, so a glyph that fails, or has no pixels such as a
    // space, stays cached as an empty bitmap and is not drawn again.
    GlyphBitmap& out = m.glyphs[key];
    if (FT_Set_Pixel_Sizes(m.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
    // Unhinted, so drawn glyphs sit where the unhinted advances put them.
    if (FT_Load_Glyph(m.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
    FT_GlyphSlot slot = m.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return out;
    // Both styles reshape the outline in the slot, so they must come before FT_Render_Glyph turns
    // it into pixels.
    if (bold) FT_GlyphSlot_Embolden(slot);
    if (italic) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return out;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // A negative pitch stores the bottom row first.
        const int row = bm.pitch >= 0 ? y : out.height - 1 - y;
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * std::abs(bm.pitch);
        // Copies only the visible width, dropping row padding: `coverage` is packed with pixel (x,
        // y) at y * width + x.
        std::copy(src, src + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

// Empty before a load and after a refused one.
const std::vector<std::uint8_t>& Font::data() const { return impl_->bytes; }

}  // namespace engine
