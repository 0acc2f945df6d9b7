/*
 * Holds the clock as static state that Engine, a friend, advances, while other code reads it and
 * may set only the time scale and the fixed step, or reset everything. Running totals are kept as
 * double and narrowed to float on reading, so rounding doesn't build up in the totals.
 */
#pragma once
// The frame clock. Written by the engine at each step; read by everyone.

namespace engine {

class Time {
public:
    // Float steps grow with the value: past 131072 seconds, about 36 hours, neighbouring floats
    // are 1/64 second apart. Use timeAsDouble for fine differences in a long run.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    // A negative scale becomes 0, so scaled time can't be asked to run backwards.
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // Zero, negative and NaN steps fall back to 0.02, or 50 steps a second, so the step stays
    // positive.
    static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : 0.02f; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static int frameCount() { return frameCount_; }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    static void Reset();

private:
    friend class Engine;
    static inline double time_ = 0;
    static inline float deltaTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double fixedTime_ = 0;
    static inline int frameCount_ = 0;
    static inline double realtime_ = 0;
    static inline bool inFixedStep_ = false;
};

// Also undoes a caller's time scale and fixed step; these values must match the member
// initialisers for a reset to equal a fresh start.
inline void Time::Reset() {
    time_ = 0;
    deltaTime_ = 0;
    unscaledTime_ = 0;
    unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    fixedTime_ = 0;
    frameCount_ = 0;
    realtime_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
