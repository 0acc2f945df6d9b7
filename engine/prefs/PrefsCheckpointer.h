#pragma once
// Copies the preference store's write-ahead log back into its file on a worker thread, so
// that no save pays for the checkpoint's two syncs. The worker has its own connection and
// runs a passive checkpoint, which never blocks the saving connection; a save only asks
// for one when the log has grown. Stop() joins the worker and closes its connection.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

class PrefsCheckpointer {
public:
    PrefsCheckpointer() = default;
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;
    ~PrefsCheckpointer() { Stop(); }

    // Opens the worker's connection to `file` and starts the worker; false when the file
    // could not be opened (nothing is left running then).
    bool Start(const std::filesystem::path& file);
    // Asks for a checkpoint; requests made while one runs are folded into the next.
    void Request();
    void Stop();
    bool IsRunning() const { return worker_.joinable(); }

    // Waits until no checkpoint is asked for or running (tests).
    void WaitIdle();

private:
    void Run();

    sqlite3* db_ = nullptr;  // used by the worker alone once it runs
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool requested_ = false;
    bool running_ = false;
    bool stopping_ = false;
};

}  // namespace engine
