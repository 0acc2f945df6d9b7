/*
 * Checks the game logger from the call down to the engine log: level filter, joining of arguments,
 * listeners and the optional trace prefix. A message below the level stops before any argument is
 * turned into text; one that passes goes to the listeners first and then to the log. Setting the
 * level through SetLevel also reaches the native side, seen here through the Java bridge's record
 * of unhandled calls. A separate table covers the parsing of compiler signatures into caller
 * names.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/android/JavaBridge.h"
#include "game/tools/Logger.h"
#include "tests/support/WorldTest.h"

namespace logger_test {

using engine::LogType;
using Tallmoor::Logger;
using Level = Tallmoor::Logger::Level;

class LoggerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The record of bridge calls is emptied so that a test counts just the calls it made
        // itself.
        engine::android::JavaBridge::ClearUnhandledCalls();
    }
    // Every entry as "type:text".
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries()) out.push_back(std::string(engine::ToString(e.type)) + ":" + e.message);
        return out;
    }
    void WriteAll() {
        Logger::Debug("d");
        Logger::Info("i");
        Logger::Warn("w");
        Logger::Error("e");
    }
};

// Counts how often it was turned into text.
struct Costly {
    // Static because the logger may work on copies of the argument; a test has to zero it before
    // counting.
    inline static int rendered = 0;
    std::string ToString() const {
        ++rendered;
        return "costly";
    }
};

TEST_F(LoggerTest, LevelDecidesWhatIsWritten) {
    // Debug text has no log type of its own: it is written as Info and told apart by the grey
    // colour tag.
    const std::string debugLine = std::string(engine::ToString(LogType::Info)) + ":<color=#888888>d</color>";
    const std::string info = std::string(engine::ToString(LogType::Info)) + ":i";
    const std::string warn = std::string(engine::ToString(LogType::Warning)) + ":w";
    const std::string error = std::string(engine::ToString(LogType::Error)) + ":e";
    // Each level lets through itself and the more severe ones, so the expected lists shrink from
    // four entries at DEBUG to one at ERROR.
    const std::vector<std::pair<Level, std::vector<std::string>>> table = {
        {Level::DEBUG, {debugLine, info, warn, error}},
        {Level::INFO, {info, warn, error}},
        {Level::WARN, {warn, error}},
        {Level::ERROR, {error}},
    };
    // Has to be checked before the loop, which overwrites the level.
    EXPECT_EQ(Logger::LEVEL(), Level::WARN) << "starting level";
    for (const auto& [level, expected] : table) {
        log.Clear();
        Logger::SetLevelValue(level);
        WriteAll();
        EXPECT_EQ(Lines(), expected) << "level " << static_cast<int>(level);
    }
}

TEST_F(LoggerTest, ArgumentsAreJoinedInTheirTextForm) {
    // A call without arguments still writes an entry, with empty text.
    Logger::Warn();
    Logger::Warn("关卡重排序-替换未找到", "[3, 4]", std::string("rule"));
    // Arguments are joined by commas with no space. true becomes "True", nullptr becomes empty
    // text and so leaves two commas in a row, an enum prints its number (ERROR is 6), and 1 << 40
    // gives 1099511627776.
    Logger::Warn(1, -2.5, 0.1f, true, 'c', std::int64_t{1} << 40, nullptr, Level::ERROR, Costly{});
    const std::string message = "plain";
    Logger::Error(message);
    EXPECT_EQ(log.Messages(LogType::Warning), (std::vector<std::string>{"", "关卡重排序-替换未找到,[3, 4],rule",
                                                                        "1,-2.5,0.1,True,c,1099511627776,,6,costly"}));
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"plain"});
}

TEST_F(LoggerTest, NothingIsFormattedBelowTheLevel) {
    Costly::rendered = 0;
    int heard = 0;
    Logger::AddListener([&](Level, const std::string&) { ++heard; });
    // The starting level WARN filters out both calls, so neither the three Costly values nor the
    // listener may be touched.
    Logger::Info(Costly{}, Costly{});
    Logger::Debug(Costly{});
    EXPECT_EQ(Costly::rendered, 0);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LoggerTest, ListenerHearsTheWrittenTextWithItsLevel) {
    std::vector<std::pair<int, std::string>> heard;
    // Kept in a variable because RemoveListener needs the same listener object again.
    const Logger::LogListener listener(
        [&](Level level, const std::string& text) { heard.emplace_back(static_cast<int>(level), text); });
    Logger::AddListener(listener);
    Logger::Warn("开始关卡失败-关卡不存在", 12);
    Logger::Error("x");
    Logger::Info("below the level");
    // WARN arrives as 5 and ERROR as 6, with the arguments already joined. The Info call leaves no
    // trace here.
    ASSERT_EQ(heard, (std::vector<std::pair<int, std::string>>{{5, "开始关卡失败-关卡不存在,12"}, {6, "x"}}));
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{heard[0].second});

    Logger::RemoveListener(listener);
    Logger::Warn("after");
    // Removal affects the listener alone: heard stays at two while the log gains its second
    // warning.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(LoggerTest, ListenerExceptionReachesCallerAndSkipsTheEntry) {
    Logger::AddListener([](Level, const std::string&) { throw std::runtime_error("listener failed"); });
    // Listeners run before the entry is written, so an exception from one reaches the caller and
    // the message is lost from the log.
    EXPECT_THROW(Logger::Warn("lost"), std::runtime_error);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LoggerTest, SetLevelTellsTheNativeLogger) {
    Logger::SetLevelValue(Level::DEBUG);  // a direct write is not reported
    EXPECT_TRUE(engine::android::JavaBridge::UnhandledCalls().empty());

    Logger::SetLevel(Level::ERROR);
    const auto calls = engine::android::JavaBridge::UnhandledCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, Logger::NATIVE_LOGGER_CLASS);
    EXPECT_EQ(calls[0].member, "setLevel");
    EXPECT_TRUE(calls[0].isStatic);
    // The level crosses the bridge as a 32-bit integer, 6 for ERROR, in a static call.
    EXPECT_EQ(calls[0].args, std::vector<engine::android::JavaValue>{engine::android::JavaValue(std::int32_t{6})});
    EXPECT_EQ(Logger::LEVEL(), Level::ERROR);
    WriteAll();
    EXPECT_EQ(Lines(), std::vector<std::string>{std::string(engine::ToString(LogType::Error)) + ":e"});
}

struct TraceProbe {
    void Run() { Logger::Warn("a", 1); }
    // Logs from inside a lambda, where the compiler's function name is that of the lambda, yet the
    // trace must name RunEmpty.
    void RunEmpty() {
        auto inner = [] { Logger::Error(); };
        inner();
    }
};

TEST_F(LoggerTest, TraceModeNamesTheCaller) {
    Logger::SetTrace(true);
    TraceProbe probe;
    probe.Run();
    probe.RunEmpty();
#if defined(__cpp_lib_source_location)
    // Trace mode puts the caller in front and wraps the joined arguments in brackets, which stay
    // as "[]" when there are none.
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{"[TraceProbe#Run] [a,1]"});
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"[TraceProbe#RunEmpty] []"});
#else
    // Without std::source_location only the function's own name is known.
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{"[#Run] [a,1]"});
#endif
}

TEST(TraceName, ClassAndMethodFromCompilerSignatures) {
    // The hard cases are spaces and "::" inside template arguments, the trailing "[with T = ...]",
    // the differing spellings of lambdas and anonymous namespaces, and operator<, whose sign must
    // not be read as an opening bracket. Lambdas resolve to the enclosing method; a function
    // outside a class leaves the part before "#" empty.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"void Tallmoor::GameLevelManager::StartLevel(int)", "GameLevelManager#StartLevel"},
        {"static void Tallmoor::Track::Send(const std::string&)", "Track#Send"},
        {"std::vector<std::pair<int, int> > Tallmoor::A::List() const", "A#List"},
        {"void Tallmoor::MonoSingle<T>::Awake() [with T = Tallmoor::AdManager]", "MonoSingle#Awake"},
        {"void {anonymous}::Helper::Run()", "Helper#Run"},
        {"void (anonymous namespace)::Helper::Run()", "Helper#Run"},
        {"Tallmoor::Form::Close()::<lambda()>", "Form#Close"},
        {"auto Tallmoor::Form::Close()::(anonymous class)::operator()() const", "Form#Close"},
        {"bool Tallmoor::Key::operator<(const Tallmoor::Key&) const", "Key#operator<"},
        {"Tallmoor::Key::Key()", "Key#Key"},
        {"int main()", "#main"},
        {"Run", "#Run"},
    };
    for (const auto& [signature, expected] : table) {
        EXPECT_EQ(Tallmoor::detail::TraceName(signature), expected) << signature;
    }
}

TEST_F(LoggerTest, FreshWorldRestoresTheDefaults) {
    int heard = 0;
    Logger::AddListener([&](Level, const std::string&) { ++heard; });
    Logger::SetLevelValue(Level::DEBUG);
    Logger::SetTrace(true);
    // Level, trace mode and listeners are all changed first, so each expectation below would fail
    // if its setting survived the reset.
    engine::Engine::ResetWorld();
    Logger::Info("i");
    Logger::Warn("w");
    EXPECT_EQ(Logger::LEVEL(), Level::WARN);
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{"w"});
    EXPECT_EQ(log.Count(LogType::Info), 0u);
    EXPECT_EQ(heard, 0);
}

}  // namespace logger_test
