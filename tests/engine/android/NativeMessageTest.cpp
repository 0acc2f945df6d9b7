// Messages from the Java side to named objects.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include "engine/android/NativeMessage.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace native_message_test {

// Stands in for a game script that a Java library calls back. Messages carry an object name and a
// method name as plain strings, so `Bind` must list `OnResult` for the name lookup to reach it.
class Receiver : public engine::MonoBehaviour {
    ENGINE_OBJECT(Receiver, engine::MonoBehaviour)
public:
    std::vector<std::string> got;
    void OnResult(const std::string& text) { got.push_back(text); }
    static void Bind(engine::TypeBuilder<Receiver>& b) { b.Method("OnResult", &Receiver::OnResult); }
};
ENGINE_REGISTER(Receiver, "Test.NativeReceiver")

class NativeMessageTest : public testing_support::WorldTest {};

TEST_F(NativeMessageTest, DeliveredOnNextFrameFromAnyThread) {
    auto* r = engine::GameObject::Create("Ombrix")->AddComponent<Receiver>();
    // The sender is joined before `got` is read, so the message has been sent by then and an empty
    // list shows it is waiting for a frame.
    std::thread sdk([] { engine::android::SendMessage("Ombrix", "OnResult", "{\"identifier\":\"x\"}"); });
    sdk.join();
    EXPECT_TRUE(r->got.empty()) << "never delivered on the sending thread";
    Frames(1);
    EXPECT_EQ(r->got, (std::vector<std::string>{"{\"identifier\":\"x\"}"}));
    // An unknown name shows up in the log rather than as a failure at the call.
    engine::android::SendMessage("Nobody", "OnResult", "x");
    Frames(1);
    EXPECT_TRUE(log.Contains("no active object named 'Nobody'"));
}

}  // namespace native_message_test
