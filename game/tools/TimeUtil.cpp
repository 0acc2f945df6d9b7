#include "game/tools/TimeUtil.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/Format.h"
#include "engine/util/TimeZone.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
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

}  // namespace Tallmoor
