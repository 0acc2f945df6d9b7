#include "game/tools/TimeUtil.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/Format.h"
#include "engine/util/TimeZone.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(TimeUtil, "Tallmoor.TimeUtil")

namespace {

// Stamps are converted from any thread; racing first uses compute the same value.
struct Origin {
    std::atomic<bool> known{false};
    std::atomic<std::int64_t> ticks{0};
};

Origin& TheOrigin() {
    static Origin origin;
    return origin;
}

[[maybe_unused]] const bool resetReady = [] {
    // Tests pin the zone per world, so a fresh world reads the origin again.
    engine::Engine::AddResetHook([] { TheOrigin().known.store(false, std::memory_order_release); });
    return true;
}();

}  // namespace

engine::DateTime TimeUtil::ORIGIN() {
    Origin& o = TheOrigin();
    if (!o.known.load(std::memory_order_acquire)) {
        const engine::DateTime epoch(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
        o.ticks.store(engine::TimeZone::Local().ToLocal(epoch).Ticks(), std::memory_order_relaxed);
        o.known.store(true, std::memory_order_release);
    }
    return engine::DateTime(o.ticks.load(std::memory_order_relaxed), engine::DateTimeKind::Local);
}

std::int64_t TimeUtil::ToUnixTime(const engine::DateTime& dateTime) {
    // Integer division truncates toward zero, before the origin too.
    return (dateTime.Ticks() - ORIGIN().Ticks()) / engine::TimeSpan::TicksPerMillisecond;
}

engine::DateTime TimeUtil::ToDateTime(std::int64_t stamp) {
    const std::int64_t origin = ORIGIN().Ticks();
    constexpr std::int64_t perMs = engine::TimeSpan::TicksPerMillisecond;
    // Stamps come from stored settings; a corrupt one must not throw.
    const std::int64_t lowest = -(origin / perMs);
    const std::int64_t highest = (engine::DateTime::MaxTicks - origin) / perMs;
    if (stamp < lowest || stamp > highest) {
        const std::int64_t clamped = stamp < lowest ? lowest : highest;
        Logger::Warn(engine::Format("[TimeUtil] Time stamp {0} is outside the calendar; using {1}.", stamp, clamped));
        stamp = clamped;
    }
    return engine::DateTime(origin + stamp * perMs, engine::DateTimeKind::Local);
}

std::string TimeUtil::GetDate() { return ToDateTime(PlayerPrefs::FIRST_OPEN_DAY->Value()).ToString("yyyyMMdd"); }

std::int32_t TimeUtil::GetDay() {
    const engine::DateTime installed = ToDateTime(PlayerPrefs::FIRST_OPEN_DAY->Value());
    // TimeSpan::Days truncates toward zero.
    return (engine::DateTime::Today() - installed).Days() + 1;
}

void TimeUtil::Initialization() {
    MonoSingle::Initialization();
    StartCoroutine(RetainCheck());
}

void TimeUtil::OnApplicationPause(bool paused) {
    if (paused) {
        RecordOnlineTime();
    } else {
        startTime = engine::DateTime::Now();
    }
}

engine::Routine TimeUtil::RetainCheck() {
    const auto stopped = [] {
        const std::vector<std::int32_t>& retained = PlayerPrefs::TRACK_RETAIN_LIST->Value();
        return std::find(retained.begin(), retained.end(), RETAIN_STOP) != retained.end();
    };
    while (!stopped()) {
        co_await engine::WaitForSeconds(60);
        TrackRetainTime();
    }
}

void TimeUtil::RecordOnlineTime() {
    std::vector<std::int64_t>& online = PlayerPrefs::TRACK_ONLINE_TIME_LIST->Value();
    online.push_back(ToUnixTime(startTime));
    startTime = engine::DateTime::Now();
    online.push_back(ToUnixTime(startTime));
    PlayerPrefs::TRACK_ONLINE_TIME_LIST->Save();
}

void TimeUtil::TrackRetainTime() {
    const engine::DateTime now = engine::DateTime::Now();
    const std::int64_t nowMs = ToUnixTime(now);
    double total = (now - startTime).TotalMilliseconds();

    std::vector<std::int64_t>& online = PlayerPrefs::TRACK_ONLINE_TIME_LIST->Value();
    if (online.size() % 2 != 0) {
        Logger::Warn("数据异常, 删除尾部数据: " + std::to_string(online.back()));
        online.pop_back();
    }
    // Pairs from the newest; a stale pair is erased where it stands, so equal stamps
    // elsewhere in the list (two pauses within one millisecond) keep their pairs.
    const std::int64_t cutOff = nowMs - RETAIN_WINDOW_MS;
    for (std::size_t i = online.size(); i >= 2; i -= 2) {
        const std::int64_t start = online[i - 2];
        const std::int64_t end = online[i - 1];
        if (end > cutOff) {
            // In doubles: stored stamps may be anything.
            total += static_cast<double>(end) - static_cast<double>(std::max(start, cutOff));
        } else {
            online.erase(online.begin() + static_cast<std::ptrdiff_t>(i - 2),
                         online.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    const double minutes = total / 60000.0;
    CheckThreshold(RETAIN_1_DAY, minutes);
    CheckThreshold(RETAIN_3_DAY, minutes);
    PlayerPrefs::TRACK_RETAIN_LIST->Save();
}

void TimeUtil::CheckThreshold(std::int32_t t, double minutes) {
    std::vector<std::int32_t>& retained = PlayerPrefs::TRACK_RETAIN_LIST->Value();
    const auto marked = [&] { return std::find(retained.begin(), retained.end(), t) != retained.end(); };
    // The minute and the day milestone share the one marker: the first sent blocks the other.
    if (minutes >= t && !marked()) {
        retained.push_back(t);
        Track::Inst()->AdjustEvent(engine::Format("retain_time_{0}_minute", t));
    }
    if (t >= RETAIN_1_DAY && GetDay() >= t / RETAIN_1_DAY && !marked()) {
        retained.push_back(t);
        Track::Inst()->AdjustEvent(engine::Format("retain_time_{0}_day", t / RETAIN_1_DAY));
    }
}

}  // namespace Tallmoor
