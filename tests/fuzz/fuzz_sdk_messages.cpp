// A message of any bytes from the native SDK: a result (OnResult) for waiting requests of
// each kind, the launch message, and an ad event. "$0".."$3" in the input stand for the
// ids of the requests waiting. Nothing may come out of a message but the NativeFormatError
// an ad event's record is documented to throw.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/sdk/facade/Actions.h"
#include "game/sdk/facade/AdListener.h"
#include "game/sdk/facade/AdResult.h"
#include "game/sdk/facade/FlattenAction.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/sdk/facade/RealNameResult.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Ombrix::Actions;
using Ombrix::Ad;
using Ombrix::AdListener;
using Ombrix::AdResult;
using Ombrix::FlattenAction;
using Ombrix::NativeFormatError;
using Ombrix::RealNameResult;
using Facade = Ombrix::Ombrix;

// Reads every part of the record, as the game's listener does.
class ReadingListener : public AdListener {
public:
    void OnAdShow(const Ad& ad) override { Read(ad); }
    void OnAdClicked(const Ad& ad) override { Read(ad); }
    void OnAdClosed(const Ad& ad) override { Read(ad); }
    void OnAdRewarded(const Ad& ad) override { Read(ad); }
    void OnAdRevenue(const Ad& ad) override { Read(ad); }
    void OnAdFailedToShow(const Ad& ad) override { Read(ad); }

private:
    static void Read(const Ad& ad) {
        try {
            (void)ad.Type();
        } catch (const NativeFormatError&) {}
        (void)ad.Revenue();
    }
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = fuzz::Text(data, size);
    engine::Engine::ResetWorld();
    Facade* facade = Facade::Instance();
    fuzz::Expect(facade != nullptr, "no facade");
    const std::string ids[] = {
        Actions::_AddAction(FlattenAction::UnitFlatten(std::function<void()>([] {}))),
        Actions::_AddAction(FlattenAction::EnumFlatten<AdResult>([](AdResult) {})),
        Actions::_AddAction(FlattenAction::JsonFlatten<RealNameResult>([](RealNameResult) {})),
        Actions::_AddAction(FlattenAction::EnumFlatten<AdResult>([](AdResult) {})),
    };
    Actions::_AddOneshotActioId("VIDEO", ids[1]);
    Actions::_AddOneshotActioId("VIDEO", ids[3]);
    for (int i = 0; i < 4; ++i) ReplaceAll(text, "$" + std::to_string(i), ids[i]);

    facade->OnResult(text);
    Facade::SetAdListener(std::make_shared<ReadingListener>());
    try {
        Facade::DispatchAdEvent(text);
    } catch (const NativeFormatError&) {}
    facade->OnLaunchFlowComplete(text);
    return 0;
}
