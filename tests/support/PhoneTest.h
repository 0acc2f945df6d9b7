#pragma once
// A fresh world with a fresh simulated phone (default script) per test; the bridge is
// emptied afterwards so the next test starts without a phone unless it installs one.
#include "device/Phone.h"
#include "tests/support/WorldTest.h"

namespace testing_support {

class PhoneTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testing_support
