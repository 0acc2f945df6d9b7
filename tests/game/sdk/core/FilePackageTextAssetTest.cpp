// The file package: its byte layout, the reader's views, and the index checks that keep
// every read inside the blob.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Asset.h"
#include "game/sdk/core/BadLanguageTextAsset.h"
#include "game/sdk/core/FilePackageTextAsset.h"

namespace fernvale_package_test {

using Package = Fernvale::FilePackageTextAsset;
using Bytes = std::vector<std::uint8_t>;

// Runs the writer into memory and returns its output as unsigned bytes, so tests can compare it
// with literal byte lists.
Bytes Pack(const std::vector<Package::FileHandle>& files) {
    std::ostringstream out;
    Package::Writer(out, files);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// A literal passed here ends at its first zero byte, so zeros are given as number lists and joined
// with Cat.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Joins the parts in the order given, which lets a test write header, index and bodies as separate
// pieces.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A header with `version` and an index of `index`, then `bodies`.
Bytes Blob(std::uint32_t version, const Bytes& index, const Bytes& bodies = {}, std::uint32_t indexSize = ~0u) {
    // The default ~0u means the index's true size. Another value lets a test declare a size that
    // doesn't match the bytes.
    if (indexSize == ~0u) indexSize = static_cast<std::uint32_t>(index.size());
    Bytes out = B("FVFP");
    // Both numbers go out low byte first, so an index size of 10 becomes 0A 00 00 00.
    for (auto v : {version, indexSize})
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    return Cat({out, index, bodies});
}

// Copies the view into a vector, because std::span has no equality operator for the expectations
// to use.
Bytes View(std::span<const std::uint8_t> view) { return Bytes(view.begin(), view.end()); }

TEST(FilePackageTest, OneFileHasTheDocumentedLayoutAndReadsBackAsAView) {
    const Bytes blob = Pack({{"a.txt", Bytes{0x68, 0x69}}});
    // The index entry is a 4-byte body size, a 1-byte name length and 5 name bytes, 10 in total,
    // hence 0A in the header. The 12-byte header plus that index puts the body at offset 22.
    EXPECT_EQ(blob, Cat({B("FVFP"), {1, 0, 0, 0, 0x0A, 0, 0, 0, 2, 0, 0, 0, 5}, B("a.txt"), {0x68, 0x69}}));

    Package::Reader reader(blob);
    reader.ReadHeader();
    EXPECT_EQ(reader.FileNames(), std::vector<std::string>{"a.txt"});
    const auto file = reader.GetFile("a.txt");
    EXPECT_EQ(View(file), (Bytes{0x68, 0x69}));
    // Stepping back 22 bytes works because the view aliases the reader's blob; it would be an
    // invalid pointer if GetFile returned a copy.
    const auto* base = reader.GetFile("a.txt").data() - 22;
    EXPECT_EQ(base[0], 'F') << "the view points into the reader's blob at offset 22";
}

TEST(FilePackageTest, RoundTripsNamesAndBodiesInOrder) {
    const std::string longName(200, 'n');
    // The set covers an empty body, a name too long for a one-byte length, a non-ASCII name and an
    // empty name.
    const std::vector<Package::FileHandle> files = {
        {"empty", Bytes{}}, {longName, Bytes(300, 0x7F)}, {"中文/名.json", B("{}")}, {"", B("x")}};
    const Bytes blob = Pack(files);
    // The first entry takes bytes 12 to 21 and the second body size 22 to 25, so the long name's
    // length starts at 26. 200 is split into 7-bit groups, low first: 0x48 with the continuation
    // bit is C8, then 200 >> 7 is 01.
    EXPECT_EQ(blob[26], 0xC8);
    EXPECT_EQ(blob[27], 0x01) << "a 200-byte name has the length prefix C8 01";

    Package::Reader reader(blob);
    reader.ReadHeader();
    EXPECT_EQ(reader.FileNames(), (std::vector<std::string>{"empty", longName, "中文/名.json", ""}));
    for (const auto& f : files) EXPECT_EQ(View(reader.GetFile(f.Name)), *f.Bytes) << f.Name;
}

TEST(FilePackageTest, EmptyLaterVersionAndRepeatedNames) {
    const Bytes empty = Pack({});
    // Without files the package is just its 12-byte header, with an index size of zero.
    EXPECT_EQ(empty, Blob(1, {}));
    Package::Reader emptyReader(empty);
    emptyReader.ReadHeader();
    EXPECT_TRUE(emptyReader.FileNames().empty());

    // In version 1 these two index bytes would fail as a cut size, so a quiet ReadHeader shows
    // that they were not parsed.
    Package::Reader later(Blob(2, {0xFF, 0xFF}));
    EXPECT_NO_THROW(later.ReadHeader()) << "a later version is a package without files, its index unread";
    EXPECT_TRUE(later.FileNames().empty());

    Package::Reader zero(Blob(0, Cat({{1, 0, 0, 0, 1}, B("z")}), B("!")));
    zero.ReadHeader();
    EXPECT_EQ(View(zero.GetFile("z")), B("!")) << "version 0 reads as 1";

    // The replaced body still takes up its room: "first" covers 5 bytes, so "mid" starts 5 bytes
    // into the bodies and the second "a" at 8. Dropping the earlier entry from the running offset
    // would shift both.
    Package::Reader twice(Pack({{"a", B("first")}, {"b", B("mid")}, {"a", B("second")}}));
    twice.ReadHeader();
    EXPECT_EQ(twice.FileNames(), (std::vector<std::string>{"a", "b"})) << "the later entry takes the first one's place";
    EXPECT_EQ(View(twice.GetFile("a")), B("second"));
    EXPECT_EQ(View(twice.GetFile("b")), B("mid"));
}

TEST(FilePackageTest, BrokenBlobsFailWithAClearErrorAtOpen) {
    enum Error { EndOfData, Format, Signature };
    struct Case {
        const char* what;
        Bytes blob;
        Error error;
        std::vector<std::string> namesKept;
    };
    // A complete entry for a one-byte file named a, used as the valid start of some broken indexes
    // below.
    const Bytes oneA = Cat({{1, 0, 0, 0, 1}, B("a")});
    // Sizes are signed 32-bit and name lengths use up to five 7-bit groups. A fifth byte of 0x1F
    // carries bits past 32, and 0x08 sets bit 31, making the length negative. In the last case the
    // body start is 12 + 0xFFFFFFFE, which wraps to 10 in 32-bit arithmetic and would land inside
    // the 17-byte blob, so the sum must be made in a wider type.
    const Case cases[] = {
        {"empty blob", {}, EndOfData, {}},
        {"cut in the header", B("FVFP\x01"), EndOfData, {}},
        {"wrong signature", Cat({B("FVFQ"), Bytes(8, 0)}), Signature, {}},
        {"lower-case signature", Cat({B("fvfp"), Bytes(8, 0)}), Signature, {}},
        {"cut in a size", Blob(1, {1, 0}), EndOfData, {}},
        {"cut in a name", Blob(1, Cat({{0, 0, 0, 0, 5}, B("ab")})), EndOfData, {}},
        {"name length runs off", Blob(1, {0, 0, 0, 0, 0x80, 0x80}), EndOfData, {}},
        {"entry cut by the blob's end", Blob(1, Cat({oneA, {0x78}}), B("x")), EndOfData, {"a"}},
        {"index larger than the blob", Blob(1, oneA, B("x"), 40), Format, {}},
        {"negative size", Blob(1, Cat({{0xFF, 0xFF, 0xFF, 0xFF, 1}, B("a")})), Format, {}},
        {"most negative size", Blob(1, Cat({{0, 0, 0, 0x80, 1}, B("a")})), Format, {}},
        {"name length of six bytes", Blob(1, {0, 0, 0, 0, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00}), Format, {}},
        {"name length over 32 bits", Blob(1, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}), Format, {}},
        {"negative name length", Blob(1, {0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x08}), Format, {}},
        {"body past the end", Blob(1, Cat({{3, 0, 0, 0, 1}, B("a")}), B("xy")), Format, {}},
        {"huge body", Blob(1, Cat({{0xFF, 0xFF, 0xFF, 0x7F, 1}, B("a")}), B("xy")), Format, {}},
        {"second body past the end", Blob(1, Cat({oneA, {2, 0, 0, 0, 1}, B("b")}), B("xy")), Format, {"a"}},
        {"empty body beyond the end", Blob(1, {0, 0, 0, 0, 0}, {}, 0x7FFF'FFF0), Format, {}},
        {"start beyond 32 bits", Blob(1, {0, 0, 0, 0, 0}, {}, 0xFFFF'FFFE), Format, {}},
    };
    for (const auto& c : cases) {
        // A failed read can leave names behind, so each case gets its own reader.
        Package::Reader reader(c.blob);
        try {
            reader.ReadHeader();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Package::EndOfDataError&) {
            EXPECT_EQ(c.error, EndOfData) << c.what;
        } catch (const Package::FormatError&) {
            EXPECT_EQ(c.error, Format) << c.what;
        } catch (const Fernvale::BadLanguageTextAsset& e) {
            EXPECT_EQ(c.error, Signature) << c.what;
            EXPECT_STREQ(e.what(), "LanguageTextAsset not supported.");
        }
        // Entries accepted before the failing one stay listed and readable, while the failing
        // entry itself is not added.
        EXPECT_EQ(reader.FileNames(), c.namesKept) << c.what;
        for (const auto& name : c.namesKept) EXPECT_EQ(View(reader.GetFile(name)), B("x")) << c.what;
    }
}

TEST(FilePackageTest, NamesAreLenientUtf8AndLookUpsAreExact) {
    // The length counts the 3 stored bytes. FF can't occur in UTF-8 and becomes the three-byte
    // U+FFFD, so the decoded name has 5 bytes.
    Package::Reader reader(Blob(1, Cat({{1, 0, 0, 0, 3}, {'a', 0xFF, 'b'}}), B("!")));
    reader.ReadHeader();
    // The literal is split because a hex escape takes in following hex digits, and the b would
    // otherwise become part of \xBD.
    EXPECT_EQ(reader.FileNames(), std::vector<std::string>{"a\xEF\xBF\xBD"
                                                           "b"});
    EXPECT_THROW(reader.GetFile("A\xEF\xBF\xBD"
                                "b"),
                 std::out_of_range);
    EXPECT_THROW(reader.GetFile("missing"), std::out_of_range);

    // Constructing a reader doesn't parse the blob; lookups work after ReadHeader has run.
    Package::Reader unread(Pack({{"a", B("x")}}));
    EXPECT_TRUE(unread.FileNames().empty()) << "no names before the index is read";
    EXPECT_THROW(unread.GetFile("a"), std::out_of_range);
}

TEST(FilePackageTest, ReaderFromAnAssetAndWithoutOne) {
    // The explicit length keeps the zero bytes, where a plain C string would end after the
    // version's first byte.
    engine::TextAsset asset(std::string("FVFP\x01\x00\x00\x00\x00\x00\x00\x00", 12));
    asset.SetPath("Assets/pack.bytes");
    Package::Reader reader{engine::Ref<engine::TextAsset>(&asset)};
    EXPECT_NO_THROW(reader.ReadHeader());
    // The path shows up as the bare name, without folder or extension.
    EXPECT_EQ(reader.ToString(), "_asset: pack, _bytes: byte[12]");

    // A missing asset is accepted by the constructor and reported by ReadHeader, and ToString
    // still works on such a reader.
    Package::Reader none{engine::Ref<engine::TextAsset>()};
    EXPECT_THROW(none.ReadHeader(), std::invalid_argument);
    EXPECT_EQ(none.ToString(), "_asset: , _bytes: ");
}

TEST(FilePackageTest, WriterRefusesAFileWithoutBytesBeforeWriting) {
    std::ostringstream out;
    // The valid file comes first on purpose: a writer that checked while writing would already
    // have put out bytes before it met the second one.
    EXPECT_THROW(Package::Writer(out, {{"a", B("x")}, {"b", std::nullopt}}), std::invalid_argument);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace fernvale_package_test
