#include "engine/prefs/PrefsCheckpointer.h"

#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>

namespace engine {

bool PrefsCheckpointer::Start(const std::filesystem::path& file) {
    Stop();
    // A first read makes the connection see the log; until then it would checkpoint nothing.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    // Never waits for a lock: a busy checkpoint is simply tried again at the next request.
    sqlite3_busy_timeout(db_, 0);
    // This connection never writes; it must not checkpoint and delete the log when closed
    // while the saving connection still uses it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    {
        std::lock_guard lock(mutex_);
        requested_ = false;
        running_ = false;
        stopping_ = false;
    }
    worker_ = std::thread([this] { Run(); });
    return true;
}

void PrefsCheckpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        if (requested_) return;
        requested_ = true;
    }
    wake_.notify_one();
}

void PrefsCheckpointer::Stop() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void PrefsCheckpointer::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !worker_.joinable() || stopping_ || (!requested_ && !running_); });
}

void PrefsCheckpointer::Run() {
    // Lowest priority: on a busy device the woken worker would otherwise take the saving
    // thread's processor, and that save would wait out the checkpoint after all. Best
    // effort: the checkpoint runs either way.
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) return;
        requested_ = false;
        running_ = true;
        lock.unlock();
        // Passive: copies what no reader still needs and takes no lock a save waits for; the
        // next save then starts the log over from its beginning.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        running_ = false;
        if (!requested_) idle_.notify_all();
    }
}

}  // namespace engine
