/*
 * Fixes the rules by which C++ values become Java values and are read back. The constructor picks
 * the Java type from the C++ type, and an accessor returns the value only for that type or for a
 * widening that loses nothing. In other cases it returns a default. Text form and equality keep
 * the type visible, and the bridge tests rely on that when they compare argument lists.
 */
#include "engine/android/JavaValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/android/JavaObjectImpl.h"
#include "engine/android/JavaProxy.h"

namespace engine::android {
namespace {

struct NamedProxy : JavaProxy {
    NamedProxy() : JavaProxy("a.b.Listener") {}
    JavaValue Invoke(const std::string&, const std::vector<JavaValue>&) override { return {}; }
};

TEST(JavaValueTest, ArithmeticTypesMapOntoJavaPrimitives) {
    EXPECT_EQ(JavaValue(true).Type(), JavaType::Bool);
    // There is no separate Java char here: a character becomes an int, as a short does.
    EXPECT_EQ(JavaValue('a').Type(), JavaType::Int);
    EXPECT_EQ(JavaValue(static_cast<short>(3)).Type(), JavaType::Int);
    EXPECT_EQ(JavaValue(7).Type(), JavaType::Int);
    EXPECT_EQ(JavaValue(7u).Type(), JavaType::Int);
    // A C++ long becomes a Java long even on platforms where it has 32 bits, so the type does not
    // depend on the platform.
    EXPECT_EQ(JavaValue(7L).Type(), JavaType::Long);
    EXPECT_EQ(JavaValue(7LL).Type(), JavaType::Long);
    EXPECT_EQ(JavaValue(std::int64_t{7}).Type(), JavaType::Long);
    EXPECT_EQ(JavaValue(1.5f).Type(), JavaType::Float);
    EXPECT_EQ(JavaValue(1.5).Type(), JavaType::Double);
    EXPECT_EQ(JavaValue("x").Type(), JavaType::String);
    EXPECT_EQ(JavaValue(std::string_view("x")).Type(), JavaType::String);
    EXPECT_EQ(JavaValue(static_cast<const char*>(nullptr)).Type(), JavaType::Null) << "a null C string is a Java null";
    // Empty pointers to objects and proxies become null, so a caller need only check for one kind
    // of nothing.
    EXPECT_EQ(JavaValue(std::shared_ptr<JavaObjectImpl>()).Type(), JavaType::Null);
    EXPECT_EQ(JavaValue(std::shared_ptr<NamedProxy>()).Type(), JavaType::Null);
    EXPECT_EQ(JavaValue(nullptr).Type(), JavaType::Null);
}

TEST(JavaValueTest, AccessorsAnswerTheDefaultForAnotherType) {
    const JavaValue text("12");
    EXPECT_EQ(text.AsInt(), 0);
    EXPECT_EQ(text.AsLong(), 0);
    EXPECT_FALSE(text.AsBool());
    EXPECT_EQ(text.AsDouble(), 0.0);
    EXPECT_EQ(text.AsObject(), nullptr);
    EXPECT_EQ(text.AsProxy(), nullptr);
    EXPECT_EQ(JavaValue(1).AsString(), "");
    EXPECT_FALSE(JavaValue(1).AsBool()) << "no C-style truthiness";
    // The type decides even though 5 would fit.
    EXPECT_EQ(JavaValue(5LL).AsInt(), 0) << "a long is never narrowed";
    EXPECT_EQ(JavaValue(2.5).AsFloat(), 0.0f) << "a double is never narrowed";
    EXPECT_EQ(JavaValue(1.5f).AsInt(), 0);
    EXPECT_EQ(JavaValue().AsString(), "");
}

TEST(JavaValueTest, LosslessWideningIsAllowed) {
    EXPECT_EQ(JavaValue(std::numeric_limits<std::int32_t>::min()).AsLong(), std::numeric_limits<std::int32_t>::min());
    // Widening keeps the float's own rounded value, so the expected number is 0.1f as a double and
    // not 0.1.
    EXPECT_EQ(JavaValue(0.1f).AsDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(JavaValue(std::numeric_limits<std::int64_t>::max()).AsLong(), std::numeric_limits<std::int64_t>::max());
}

TEST(JavaValueTest, ToStringReadsLikeJava) {
    const auto object = std::make_shared<JavaObjectImpl>("a.b.Thing");
    const struct {
        JavaValue value;
        const char* text;
    } cases[] = {
        {JavaValue(), "null"},
        {true, "true"},
        {false, "false"},
        {-3, "-3"},
        {5LL, "5L"},
        {0.1f, "0.1f"},
        {2.5, "2.5"},
        {1e100, "1e+100"},
        {"say \"hi\"\n\\", "\"say \\\"hi\\\"\\n\\\\\""},
        {"", "\"\""},
        {object, "object(a.b.Thing)"},
        {std::make_shared<NamedProxy>(), "proxy(a.b.Listener)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_EQ(ToString(std::vector<JavaValue>{1, "a", JavaValue()}), "(1, \"a\", null)");
    EXPECT_EQ(ToString(std::vector<JavaValue>{}), "()");
}

TEST(JavaValueTest, EqualityComparesTypeAndValueAndObjectIdentity) {
    EXPECT_EQ(JavaValue(1), JavaValue(1));
    // The same number in two types is not equal, so a test that compares arguments also notices a
    // wrong type.
    EXPECT_NE(JavaValue(1), JavaValue(1LL));
    EXPECT_NE(JavaValue(1), JavaValue(true));
    EXPECT_EQ(JavaValue("a"), JavaValue(std::string("a")));
    // Two objects with one class name print the same text, yet they are equal only if they are the
    // same instance.
    const auto a = std::make_shared<JavaObjectImpl>("X");
    const auto b = std::make_shared<JavaObjectImpl>("X");
    EXPECT_EQ(JavaValue(a), JavaValue(a));
    EXPECT_NE(JavaValue(a), JavaValue(b));
}

}  // namespace
}  // namespace engine::android
