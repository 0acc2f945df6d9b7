#pragma once
// The facade on a fresh simulated phone: the calls the SDK object received, and a listener
// that records the ad events with the thread they came on.
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "game/sdk/facade/Actions.h"
#include "game/sdk/facade/NativeInterface.h"
#include "game/sdk/facade/Ombrix.h"
#include "tests/support/PhoneTest.h"

namespace facade_test {

using Facade = Ombrix::Ombrix;

// "OnAdShow VIDEO admob 12.5", in arrival order.
class RecordingListener : public Ombrix::AdListener {
public:
    void OnAdShow(const Ombrix::Ad& ad) override { Record("OnAdShow", ad); }
    void OnAdClicked(const Ombrix::Ad& ad) override { Record("OnAdClicked", ad); }
    void OnAdClosed(const Ombrix::Ad& ad) override { Record("OnAdClosed", ad); }
    void OnAdRewarded(const Ombrix::Ad& ad) override { Record("OnAdRewarded", ad); }
    void OnAdRevenue(const Ombrix::Ad& ad) override { Record("OnAdRevenue", ad); }
    void OnAdFailedToShow(const Ombrix::Ad& ad) override { Record("OnAdFailedToShow", ad); }

    std::vector<std::string> Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

    // The named operation throws once it is reached.
    std::string throwIn;

private:
    void Record(const std::string& operation, const Ombrix::Ad& ad) {
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(operation + " " + ad.type + " " + ad.networkName + " " +
                            engine::Format("{0}", ad.Revenue()));
            threads_.push_back(std::this_thread::get_id());
        }
        if (operation == throwIn) throw std::runtime_error("listener broke in " + operation);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
    std::vector<std::thread::id> threads_;
};

class FacadeTest : public testing_support::PhoneTest {
protected:
    static constexpr const char* SDK = Ombrix::NativeInterface::ENGINE_SDK_CLASS;

    void TearDown() override {
        // Nothing of this test may still run on the SDK's thread.
        device::Sdk::JoinThreads();
        PhoneTest::TearDown();
    }

    // "EngineSdk#member(args)" texts of the SDK object's calls to `member`.
    static std::vector<std::string> SdkCalls(const std::string& member) {
        std::vector<std::string> out;
        for (const auto& call : device::Phone::CallsTo(SDK, member)) out.push_back(member + call.args);
        return out;
    }

    // The ids waiting under a category, oldest first.
    static std::vector<std::string> Waiting(const std::string& category) {
        return Ombrix::Actions::OneshotIds(category);
    }

    // The native side answering a request; delivered at the next frame.
    void Answer(const std::string& id, const std::string& value) {
        device::Sdk::SendResult(id, value);
        Frames(1);
    }
};

}  // namespace facade_test
