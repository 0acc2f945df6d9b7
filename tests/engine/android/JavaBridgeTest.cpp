/*
 * Checks the path of a call from C++ to a simulated Java class and back. JavaClass and JavaObject
 * hand the call to the bridge's registry, where a registered FakeClass or its FakeObject records
 * it and gives a prepared answer. The answer is then converted to the type the caller asked for.
 * Calls that find no class return defaults and go into the list of unhandled calls. Registry and
 * list are shared by the whole process, so the fixture clears them before and after each test.
 */
#include "engine/android/JavaBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/JavaClass.h"
#include "engine/android/JavaClassImpl.h"
#include "engine/android/JavaException.h"
#include "engine/android/JavaObject.h"
#include "engine/core/Log.h"

namespace engine::android {
namespace {

// Keeps every entry written while it lives; the log may be written from any thread.
class LogCapture {
public:
    // The callback captures this and may run as soon as Subscribe is called. The mutex and the
    // entries are declared before token_, so they already exist by then; keep that order.
    LogCapture()
        : token_(Log::Subscribe([this](const LogEntry& e) {
              std::lock_guard lock(mutex_);
              entries_.push_back(e);
          })) {}
    // Unsubscribing first keeps the callback from reaching members that are being destroyed.
    ~LogCapture() { Log::Unsubscribe(token_); }

    // Returns a copy made under the lock, so the caller can walk through it while other threads
    // keep logging.
    std::vector<LogEntry> Entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<LogEntry> OfType(LogType type) {
        std::vector<LogEntry> out;
        // The loop runs over the temporary copy, which lives until the loop ends; the lock is not
        // held meanwhile.
        for (auto& e : Entries())
            if (e.type == type) out.push_back(e);
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<LogEntry> entries_;
    std::uint64_t token_;
};

// One received call: the method name and its arguments in the order they arrived.
struct Member {
    std::string name;
    std::vector<JavaValue> args;
};

// A Java object whose answers and fields the test fills in by name. It must be owned by a
// shared_ptr, because the method "self" hands out shared_from_this, which throws for an object
// without an owner.
class FakeObject : public JavaObjectImpl, public std::enable_shared_from_this<FakeObject> {
public:
    FakeObject(std::string cls, std::vector<JavaValue> ctorArgs)
        : JavaObjectImpl(std::move(cls)), ctorArgs(std::move(ctorArgs)) {}

    JavaValue Call(const std::string& method, const std::vector<JavaValue>& args) override {
        // Recorded before the special names are handled, so a call that throws is kept as well.
        calls.push_back({method, args});
        if (method == "fail") throw JavaException("java.lang.IllegalStateException", "no");
        if (method == "self") return shared_from_this();
        // A method with no prepared answer returns a Java null. Using find keeps such a call from
        // adding an entry to answers.
        const auto it = answers.find(method);
        return it == answers.end() ? JavaValue() : it->second;
    }
    // Reading an unknown field adds a null entry and returns it, so the caller sees a Java null.
    JavaValue Get(const std::string& field) override { return fields[field]; }
    void Set(const std::string& field, const JavaValue& value) override { fields[field] = value; }

    std::vector<JavaValue> ctorArgs;
    std::vector<Member> calls;
    std::map<std::string, JavaValue> answers;
    std::map<std::string, JavaValue> fields;
};

// The static side of the fakes: it records calls and answers by name as FakeObject does, and makes
// the FakeObjects that New returns.
class FakeClass : public JavaClassImpl {
public:
    explicit FakeClass(std::string name) : name(std::move(name)) {}

    JavaValue CallStatic(const std::string& method, const std::vector<JavaValue>& args) override {
        calls.push_back({method, args});
        if (method == "fail") throw JavaException("java.lang.NoSuchMethodError", method);
        const auto it = answers.find(method);
        return it == answers.end() ? JavaValue() : it->second;
    }
    JavaValue GetStatic(const std::string& field) override { return fields[field]; }
    void SetStatic(const std::string& field, const JavaValue& value) override { fields[field] = value; }
    std::shared_ptr<JavaObjectImpl> New(const std::vector<JavaValue>& args) override {
        auto object = std::make_shared<FakeObject>(name, args);
        // Keeping the object here lets a test reach the instance behind its JavaObject, to set
        // answers or read the recorded calls.
        made.push_back(object);
        return object;
    }

    std::string name;
    std::vector<Member> calls;
    std::map<std::string, JavaValue> answers;
    std::map<std::string, JavaValue> fields;
    std::vector<std::shared_ptr<FakeObject>> made;
};

// Serves only as a proxy argument; its identity is what gets checked.
struct EchoProxy : JavaProxy {
    EchoProxy() : JavaProxy("a.b.Listener") {}
    JavaValue Invoke(const std::string&, const std::vector<JavaValue>&) override { return {}; }
};

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { JavaBridge::Clear(); }
    void TearDown() override { JavaBridge::Clear(); }

    // The bridge and the test hold the same instance, so answers set on the returned pointer after
    // registration are seen by later calls.
    std::shared_ptr<FakeClass> Register(const std::string& name) {
        auto impl = std::make_shared<FakeClass>(name);
        JavaBridge::RegisterClass(name, impl);
        return impl;
    }
};

TEST_F(JavaBridgeTest, MissingClassAnswersDefaultsAndLogsEveryCall) {
    LogCapture log;
    const JavaClass cls("com.x.Missing");
    cls.CallStatic("run", 1, "a");
    EXPECT_FALSE(cls.CallStatic<bool>("b"));
    EXPECT_EQ(cls.CallStatic<int>("i"), 0);
    EXPECT_EQ(cls.CallStatic<long long>("l"), 0);
    EXPECT_EQ(cls.CallStatic<float>("f"), 0.0f);
    EXPECT_EQ(cls.CallStatic<double>("d"), 0.0);
    EXPECT_EQ(cls.CallStatic<std::string>("s"), "");
    EXPECT_TRUE(cls.CallStatic<JavaObject>("o").IsNull());
    EXPECT_TRUE(cls.CallStatic<JavaValue>("v").IsNull());
    EXPECT_EQ(cls.GetStatic<int>("FIELD"), 0);

    const auto object = cls.New(3);
    EXPECT_TRUE(object.IsNull());
    EXPECT_EQ(object.ClassName(), "com.x.Missing") << "a failed New still names its class";
    EXPECT_EQ(object.Call<int>("size"), 0);
    EXPECT_EQ(object.Get<std::string>("name"), "");
    // A default-made JavaObject has no class name, so its entry in the list starts directly with
    // the # sign.
    EXPECT_EQ(JavaObject().Call<std::string>("toString"), "");

    std::vector<std::string> logged;
    // A dot marks a static call, a # an instance call and <init> a constructor. Field reads are
    // listed in the same form with empty brackets. The order is that of the calls above.
    for (const auto& call : JavaBridge::UnhandledCalls()) logged.push_back(call.ToString());
    const std::vector<std::string> expected = {
        "com.x.Missing.run(1, \"a\")", "com.x.Missing.b()",     "com.x.Missing.i()",       "com.x.Missing.l()",
        "com.x.Missing.f()",           "com.x.Missing.d()",     "com.x.Missing.s()",       "com.x.Missing.o()",
        "com.x.Missing.v()",           "com.x.Missing.FIELD()", "com.x.Missing.<init>(3)", "com.x.Missing#size()",
        "com.x.Missing#name()",        "#toString()",
    };
    EXPECT_EQ(logged, expected);
    EXPECT_TRUE(log.OfType(LogType::Warning).empty()) << "a missing class is no bad answer";

    JavaBridge::ClearUnhandledCalls();
    EXPECT_TRUE(JavaBridge::UnhandledCalls().empty());
}

TEST_F(JavaBridgeTest, RegisteredClassReceivesMethodAndTypedArgumentsInOrder) {
    auto impl = Register("com.x.Helper");
    impl->answers["add"] = 42;
    const auto proxy = std::make_shared<EchoProxy>();
    const auto object = std::make_shared<FakeObject>("com.x.Thing", std::vector<JavaValue>{});
    const std::string text = "str";
    const char* nullText = nullptr;

    const JavaClass cls("com.x.Helper");
    // Passes one argument of each accepted C++ kind, among them the three ways to write null or
    // text that are easily confused: a literal, a null C string and an empty JavaObject.
    const int answer =
        cls.CallStatic<int>("add", true, 7, static_cast<short>(2), 8LL, std::int64_t{9}, 1.5f, 2.5, "lit", text,
                            std::string_view("view"), nullText, JavaObject(object), JavaObject(), proxy, JavaValue(11));
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(JavaBridge::UnhandledCalls().empty());

    ASSERT_EQ(impl->calls.size(), 1u);
    EXPECT_EQ(impl->calls[0].name, "add");
    // The short arrives as the int 2 and the int64 as the long 9. The null C string and the empty
    // JavaObject both become a Java null.
    const std::vector<JavaValue> expected = {
        true,  7,     2,      8LL,         9LL,    1.5f,        2.5,
        "lit", "str", "view", JavaValue(), object, JavaValue(), std::static_pointer_cast<JavaProxy>(proxy),
        11};
    // Text comparison gives a readable difference on failure, but two objects of one class print
    // alike; the comparison below also checks identity.
    EXPECT_EQ(ToString(impl->calls[0].args), ToString(expected));
    EXPECT_EQ(impl->calls[0].args, expected) << "objects and proxies arrive as the same instance";
    // Counting from 0, the proxy is argument 13, between the empty JavaObject and the final 11.
    EXPECT_EQ(impl->calls[0].args[13].AsProxy(), proxy);
}

TEST_F(JavaBridgeTest, SlashSpelledClassNamesReachTheSameClass) {
    auto impl = Register("com/x/Helper");
    // Registered with slashes and found with dots: both spellings are brought to the dotted form.
    // The $ of a nested class is left as it is.
    EXPECT_EQ(JavaBridge::Find("com.x.Helper"), impl);
    JavaClass("com/x/Helper").CallStatic("a");
    JavaClass("com.x.Helper").CallStatic("b");
    EXPECT_EQ(impl->calls.size(), 2u);
    EXPECT_EQ(JavaClass("a/b/C$D").ClassName(), "a.b.C$D");
}

TEST_F(JavaBridgeTest, StaticFieldsAndRegistrationChanges) {
    // A JavaClass holds a name and looks the class up at each use, so this one follows every
    // registration change below.
    const JavaClass cls("com.x.Build");  // made before the class exists
    EXPECT_EQ(cls.GetStatic<int>("SDK_INT"), 0);

    auto impl = Register("com.x.Build");
    cls.SetStatic("SDK_INT", 33);
    EXPECT_EQ(cls.GetStatic<int>("SDK_INT"), 33);
    EXPECT_EQ(impl->fields["SDK_INT"], JavaValue(33));

    auto replacement = Register("com.x.Build");
    // The replacement starts with no fields. The read is answered by null, which becomes 0 and is
    // not an unhandled call.
    EXPECT_EQ(cls.GetStatic<int>("SDK_INT"), 0) << "a new registration replaces the old class";

    JavaBridge::UnregisterClass("com.x.Build");
    EXPECT_EQ(JavaBridge::Find("com.x.Build"), nullptr);
    cls.SetStatic("SDK_INT", 1);
    // Only the first read and the last write found no class. The write is listed with its value as
    // the argument, hence SDK_INT(1).
    ASSERT_EQ(JavaBridge::UnhandledCalls().size(), 2u);
    EXPECT_EQ(JavaBridge::UnhandledCalls()[1].ToString(), "com.x.Build.SDK_INT(1)");

    Register("com.x.Other");
    JavaBridge::Clear();
    EXPECT_EQ(JavaBridge::Find("com.x.Other"), nullptr);
    EXPECT_TRUE(JavaBridge::UnhandledCalls().empty()) << "Clear makes a fresh phone";
}

TEST_F(JavaBridgeTest, ObjectsAreMadeAndCalled) {
    auto impl = Register("com.x.Sdk");
    const JavaClass cls("com.x.Sdk");
    const auto sdk = cls.New("key", 5);
    ASSERT_FALSE(sdk.IsNull());
    EXPECT_EQ(sdk.ClassName(), "com.x.Sdk");
    ASSERT_EQ(impl->made.size(), 1u);
    // The reference stays valid because impl->made keeps a share of the object.
    auto& fake = *impl->made[0];
    EXPECT_EQ(fake.ctorArgs, (std::vector<JavaValue>{"key", 5}));

    fake.answers["name"] = "sdk";
    EXPECT_EQ(sdk.Call<std::string>("name"), "sdk");
    sdk.Call("track", "evt", 1.25);
    // The call to name is entry 0 and track is entry 1. Reading or setting a field is not recorded
    // as a call.
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[1].name, "track");
    EXPECT_EQ(fake.calls[1].args, (std::vector<JavaValue>{"evt", 1.25}));

    sdk.Set("campaign", "spring");
    EXPECT_EQ(sdk.Get<std::string>("campaign"), "spring");

    const auto self = sdk.Call<JavaObject>("self");
    EXPECT_EQ(self.Impl(), sdk.Impl()) << "an object answer is the phone's own object";
    EXPECT_EQ(self.Call<std::string>("name"), "sdk");
    EXPECT_TRUE(JavaBridge::UnhandledCalls().empty());
}

TEST_F(JavaBridgeTest, AnswerOfAnotherTypeIsTheDefaultWithAWarning) {
    auto impl = Register("com.x.Answers");
    auto object = std::make_shared<FakeObject>("com.x.Thing", std::vector<JavaValue>{});
    // One answer of each type, so that the reads below can ask for a wrong type on purpose.
    impl->answers = {{"text", "12"},   {"int", 7},     {"long", 8LL},     {"float", 0.5f},
                     {"double", 0.25}, {"bool", true}, {"object", object}};
    const JavaClass cls("com.x.Answers");

    LogCapture log;
    // Text is not parsed: "12" read as an int gives 0, not 12.
    EXPECT_EQ(cls.CallStatic<int>("text"), 0);
    // The value 8 would fit into an int, but the type decides and not the value.
    EXPECT_EQ(cls.CallStatic<int>("long"), 0);
    EXPECT_EQ(cls.CallStatic<int>("bool"), 0);
    EXPECT_EQ(cls.CallStatic<float>("double"), 0.0f);
    EXPECT_FALSE(cls.CallStatic<bool>("int"));
    EXPECT_EQ(cls.CallStatic<std::string>("int"), "");
    EXPECT_TRUE(cls.CallStatic<JavaObject>("text").IsNull());
    EXPECT_EQ(cls.CallStatic<long long>("object"), 0);
    const auto warnings = log.OfType(LogType::Warning);
    // One warning for each of the eight mismatched reads above.
    ASSERT_EQ(warnings.size(), 8u);
    EXPECT_EQ(warnings[0].message,
              "Java answer of com.x.Answers.text is \"12\" (String), expected int; using the "
              "default");

    // A second capture starts empty, so the eight warnings already logged do not count against the
    // quiet reads.
    LogCapture quiet;
    EXPECT_EQ(cls.CallStatic<long long>("int"), 7) << "int widens to long";
    EXPECT_EQ(cls.CallStatic<double>("float"), 0.5) << "float widens to double";
    EXPECT_EQ(cls.CallStatic<long long>("long"), 8);
    EXPECT_EQ(cls.CallStatic<std::string>("none"), "") << "null is a quiet default";
    EXPECT_EQ(cls.CallStatic<int>("none"), 0);
    EXPECT_EQ(cls.CallStatic<JavaObject>("object").Impl(), object);
    EXPECT_EQ(cls.CallStatic<JavaValue>("text"), JavaValue("12"));
    cls.CallStatic("text");  // a void call ignores what comes back
    EXPECT_TRUE(quiet.OfType(LogType::Warning).empty());
}

TEST_F(JavaBridgeTest, ExceptionsOfThePhoneReachTheCaller) {
    Register("com.x.Sdk");
    const JavaClass cls("com.x.Sdk");
    LogCapture log;
    try {
        cls.CallStatic("fail", 1);
        // Reached only if nothing was thrown; FAIL ends the test here.
        FAIL() << "the static call should raise";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.NoSuchMethodError");
        // The text is the Java class name, a colon and the message, which the fake fills with the
        // method name.
        EXPECT_STREQ(e.what(), "java.lang.NoSuchMethodError: fail");
    }
    const auto sdk = cls.New();
    // The instance side throws a different exception from FakeObject, and it passes through the
    // typed call as well.
    EXPECT_THROW(sdk.Call<int>("fail"), JavaException);
    EXPECT_TRUE(log.Entries().empty()) << "nothing on the calling side logs or swallows it";
}

TEST_F(JavaBridgeTest, UnhandledLogKeepsTheNewestCalls) {
    const JavaClass cls("com.x.Missing");
    // Five calls more than the list holds, numbered from 0. Calls 0 to 4 drop out, so the oldest
    // one left carries 5 and the newest the limit plus 4.
    for (std::size_t i = 0; i < JavaBridge::MAX_UNHANDLED_CALLS + 5; ++i) cls.CallStatic("n", static_cast<int>(i));
    const auto calls = JavaBridge::UnhandledCalls();
    ASSERT_EQ(calls.size(), JavaBridge::MAX_UNHANDLED_CALLS);
    EXPECT_EQ(calls.front().args[0].AsInt(), 5);
    EXPECT_EQ(calls.back().args[0].AsInt(), static_cast<int>(JavaBridge::MAX_UNHANDLED_CALLS + 4));
}

TEST_F(JavaBridgeTest, RegistryIsSafeFromManyThreads) {
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 500;
    auto shared = Register("com.x.Shared");
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The thread number is copied because the loop changes it; found is shared by reference
        // and is atomic. Each thread registers names of its own, so no thread removes another's
        // class.
        threads.emplace_back([t, &found] {
            const auto own = "com.x.Own" + std::to_string(t);
            for (int i = 0; i < ROUNDS; ++i) {
                JavaBridge::RegisterClass(own, std::make_shared<JavaClassImpl>());
                // The shared class is never unregistered, so every lookup must succeed: 8 threads
                // times 500 rounds makes 4000.
                if (JavaBridge::Find("com.x.Shared")) ++found;
                JavaClass(own).CallStatic("quiet");  // the base class answers null
                // Exactly one unhandled call per round, numbered by the round.
                JavaClass("com.x.Gone" + std::to_string(t)).CallStatic("n", i);
                JavaBridge::UnregisterClass(own);
                // Ten times per thread the list is copied while the other threads are adding to
                // it.
                if (i % 50 == 0) (void)JavaBridge::UnhandledCalls();
            }
        });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(found.load(), THREADS * ROUNDS);
    EXPECT_EQ(JavaBridge::Find("com.x.Shared"), shared);
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(JavaBridge::Find("com.x.Own" + std::to_string(t)), nullptr);
    const auto calls = JavaBridge::UnhandledCalls();
    // All 4000 calls must still be there, so this also needs MAX_UNHANDLED_CALLS to be at least
    // THREADS * ROUNDS. Lowering the limit breaks the test even if no call is lost.
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(THREADS * ROUNDS));
    std::map<std::string, int> perClass;
    for (const auto& call : calls) ++perClass[call.className];
    // The total alone could hide a call filed under the wrong class; the count per class would
    // show it.
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(perClass["com.x.Gone" + std::to_string(t)], ROUNDS);
}

}  // namespace
}  // namespace engine::android
