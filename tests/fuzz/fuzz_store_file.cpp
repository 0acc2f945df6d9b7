// The preference store's file of any bytes, in a fresh folder: the store opens (the file
// as it is, or moved aside for a fresh one), reads, and a value it reports saved is there
// after a reopen.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// In memory where there is a tmpfs: every input syncs the file, which on a disk would set
// the pace.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("fuzz-store-file-" + std::to_string(getpid()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    {
        std::ofstream out(folder / PlayerPrefs::FILE_NAME, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    fuzz::Expect(PlayerPrefs::Open(folder), "a store file in a writable folder gives no store");
    (void)PlayerPrefs::HasKey("player_prefs.light");
    (void)PlayerPrefs::GetValue("key");
    (void)PlayerPrefs::GetString("name", "none");
    (void)PlayerPrefs::GetInt("count", -1);
    PlayerPrefs::SetInt("fuzz.saved", 12345);
    fuzz::Expect(PlayerPrefs::Save(), "a save to an open store failed");
    PlayerPrefs::Close();

    fuzz::Expect(PlayerPrefs::Open(folder), "the store does not open again");
    fuzz::Expect(PlayerPrefs::GetInt("fuzz.saved", 0) == 12345, "a value reported saved is gone");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    fs::remove_all(folder, ec);
    return 0;
}
