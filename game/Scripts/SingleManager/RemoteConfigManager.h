#pragma once
// Applies the SDK's online parameter "adConfiguration" (a JSON object of node key to value
// text) to the setting nodes once per launch. Each accepted value is an ordinary node set,
// so it is saved and stays in force in later launches until a configuration changes it.
//
//   RemoteConfigManager::Inst()->LoadDataAsync({});   // the splash task
//
// Numbers are read with the invariant culture ("0.5", "1,000.5" for a float) whatever the
// device's locale: the configuration is written once for every device. A member that
// cannot be applied is one warning and is skipped; the others still apply.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/tools/Single.h"

namespace Tallmoor {

class RemoteConfigManager : public Single<RemoteConfigManager> {
    friend class Single<RemoteConfigManager>;

public:
    static constexpr const char* ADConfiguration = "adConfiguration";

    // Applies the configuration on the calling thread, then runs completeAction. An empty
    // parameter, or one that is not a JSON object, is one warning and completeAction does
    // not run.
    void LoadDataAsync(const std::function<void()>& completeAction);

    // The invariant readings of a value text: surrounding white space allowed, a leading
    // sign; a float also takes "." decimals, "," group separators and an exponent. None
    // when the text is not such a number or is out of the type's range.
    static std::optional<bool> ParseBool(std::string_view text);
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<std::int64_t> ParseLong(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

private:
    RemoteConfigManager() = default;

    static void Apply(const std::string& key, const std::string& value);
};

}  // namespace Tallmoor
