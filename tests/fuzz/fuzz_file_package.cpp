// A file package of any bytes. Opening it may only fail with the package's own errors; every
// file it lists comes back as a view that lies inside the blob, and packing what was read
// gives a package that reads back the same.
#include <sstream>
#include <string>
#include <vector>

#include "game/sdk/core/BadLanguageTextAsset.h"
#include "game/sdk/core/FilePackageTextAsset.h"
#include "tests/fuzz/FuzzSupport.h"

using Package = Fernvale::FilePackageTextAsset;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Package::Reader reader(std::vector<std::uint8_t>(data, data + size));
    bool complete = true;
    try {
        reader.ReadHeader();
    } catch (const Package::EndOfDataError&) {
        complete = false;
    } catch (const Package::FormatError&) {
        complete = false;
    } catch (const Fernvale::BadLanguageTextAsset&) {
        complete = false;
    }
    std::vector<Package::FileHandle> files;
    for (const auto& name : reader.FileNames()) {
        const auto view = reader.GetFile(name);
        fuzz::Expect(view.size() <= size, "a view longer than the blob");
        // Reading every byte lets the address sanitizer see a view that leaves the blob.
        files.push_back({name, std::vector<std::uint8_t>(view.begin(), view.end())});
    }
    if (!complete) return 0;

    std::ostringstream out;
    Package::Writer(out, files);
    const std::string packed = out.str();
    Package::Reader again(std::vector<std::uint8_t>(packed.begin(), packed.end()));
    again.ReadHeader();
    fuzz::Expect(again.FileNames() == reader.FileNames(), "names changed on a round trip");
    for (const auto& file : files) {
        const auto view = again.GetFile(file.Name);
        fuzz::Expect(std::vector<std::uint8_t>(view.begin(), view.end()) == *file.Bytes,
                     "a body changed on a round trip");
    }
    return 0;
}
