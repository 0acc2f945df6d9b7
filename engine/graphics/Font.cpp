#include "engine/graphics/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/Utf8.h"
#include "stb_truetype.h"

namespace engine {

ENGINE_REGISTER(Font, "engine.Font")

struct Font::Impl {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    bool loaded = false;
    float emScale = 0;  // font units to pixels at size 1
    int ascent = 0, descent = 0, lineGap = 0;
    mutable std::unordered_map<char32_t, int> advances;  // font units
};

namespace {

std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The reader trusts the table directory; check that every table lies inside the data and
// that the horizontal metrics fit their table, so a bad file cannot make it read outside.
bool TablesInBounds(const std::vector<std::uint8_t>& d, int offset) {
    const size_t size = d.size();
    if (offset < 0 || static_cast<size_t>(offset) + 12 > size) return false;
    const std::uint8_t* base = d.data() + offset;
    const std::uint32_t tables = Be16(base + 4);
    if (static_cast<size_t>(offset) + 12 + size_t{tables} * 16 > size) return false;
    std::uint64_t hheaAt = 0, hheaLen = 0, hmtxLen = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::uint8_t* rec = base + 12 + i * 16;
        const std::uint64_t at = Be32(rec + 8), len = Be32(rec + 12);
        if (at + len > size) return false;
        if (std::equal(rec, rec + 4, "hhea")) {
            hheaAt = at;
            hheaLen = len;
        }
        if (std::equal(rec, rec + 4, "hmtx")) hmtxLen = len;
    }
    if (hheaLen < 36) return false;
    const std::uint32_t longMetrics = Be16(d.data() + hheaAt + 34);
    return std::uint64_t{longMetrics} * 4 <= hmtxLen && longMetrics > 0;
}

// Where the font's table directory starts; the first face of a collection (.ttc). -1 when
// the data is too short to tell: the reader looks at a collection's first offset unchecked.
int FirstFontOffset(const std::vector<std::uint8_t>& d) {
    if (d.size() < 12) return -1;
    if (std::equal(d.begin(), d.begin() + 4, "ttcf") && d.size() < 16) return -1;
    return stbtt_GetFontOffsetForIndex(d.data(), 0);
}

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::Load(std::span<const std::uint8_t> bytes) {
    impl_ = std::make_unique<Impl>();
    impl_->bytes.assign(bytes.begin(), bytes.end());
    const auto& d = impl_->bytes;
    const int offset = FirstFontOffset(d);
    if (!TablesInBounds(d, offset) || !stbtt_InitFont(&impl_->info, d.data(), offset)) {
        Log::Warning("Font '" + GetName() + "' is not a readable TrueType font; its text measures as empty");
        impl_ = std::make_unique<Impl>();
        return false;
    }
    impl_->loaded = true;
    impl_->emScale = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    return true;
}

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
        Log::Warning("Font '" + font->GetName() + "' cannot be opened at '" + path.string() + "'; its text measures as empty");
        return font;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    font->Load(bytes);
    return font;
}

bool Font::isLoaded() const { return impl_->loaded; }

bool Font::HasCharacter(char32_t codepoint) const {
    return impl_->loaded && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

float Font::GetCharacterAdvance(char32_t codepoint, float size) const {
    if (!impl_->loaded) return 0;
    auto it = impl_->advances.find(codepoint);
    if (it == impl_->advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
        it = impl_->advances.emplace(codepoint, advance).first;
    }
    return static_cast<float>(it->second) * impl_->emScale * size;
}

float Font::GetAscent(float size) const { return static_cast<float>(impl_->ascent) * impl_->emScale * size; }

float Font::GetDescent(float size) const { return static_cast<float>(impl_->descent) * impl_->emScale * size; }

float Font::GetLineHeight(float size) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale * size;
}

float Font::MeasureString(std::string_view text, float size) const {
    float width = 0;
    for (size_t i = 0; i < text.size();) width += GetCharacterAdvance(utf8::Next(text, i), size);
    return width;
}

const std::vector<std::uint8_t>& Font::data() const { return impl_->bytes; }

const void* Font::nativeInfo() const { return impl_->loaded ? &impl_->info : nullptr; }

}  // namespace engine
