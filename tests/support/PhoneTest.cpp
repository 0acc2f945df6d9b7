/*
 * Layers the phone onto the world fixture, emptying the bridge before each install and after world
 * teardown.
 */
#include "tests/support/PhoneTest.h"

#include "engine/android/JavaBridge.h"

namespace testing_support {

void PhoneTest::SetUp() {
    WorldTest::SetUp();
    engine::android::JavaBridge::Clear();
    device::Phone::Install();
}

void PhoneTest::TearDown() {
    WorldTest::TearDown();
    engine::android::JavaBridge::Clear();
}

}  // namespace testing_support
