// A stored value's text of any bytes: read back through the JSON wrapper as each kind of
// object-valued setting holds it, into setting nodes from the store, and given to text
// nodes as a new value. Only a SerializationError may come out of the wrapper, nothing out
// of a node, and what reads writes back and reads again as the same.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Game/Level/StoryData.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeObj.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeString.h"
#include "game/tools/Serialization.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Tallmoor::Serialization;
using Tallmoor::SerializationError;

template <class T>
void RoundTrip(const std::string& text) {
    T value;
    try {
        value = Serialization::FromJson<T>(text);
    } catch (const SerializationError&) {
        return;
    }
    // What was read is text the reader took as UTF-8: it writes without repair.
    const std::string written = Serialization::ToJson(value);
    fuzz::Expect(Serialization::ToJson(Serialization::FromJson<T>(written)) == written, "a value does not read back");
}

template <class Node>
void StoredThenSet(const char* name, const std::string& text, typename Node::ValueT defaultValue) {
    engine::PlayerPrefs::SetString(std::string("fuzz.") + name, text);
    Node node("fuzz", name, std::move(defaultValue));
    (void)node.ToString();
    node.SetValue(text);
    (void)node.ToString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    engine::Engine::ResetWorld();
    RoundTrip<std::string>(text);
    RoundTrip<std::vector<std::string>>(text);
    RoundTrip<std::vector<std::int32_t>>(text);
    RoundTrip<std::array<bool, 3>>(text);
    RoundTrip<std::vector<Tallmoor::StoryData>>(text);

    StoredThenSet<Tallmoor::SettingNodeObj<std::string>>("text", text, "");
    StoredThenSet<Tallmoor::SettingNodeObj<std::vector<std::string>>>("names", text, {});
    StoredThenSet<Tallmoor::SettingNodeObj<std::vector<std::int32_t>>>("ids", text, {});
    StoredThenSet<Tallmoor::SettingNodeObj<std::vector<Tallmoor::StoryData>>>("stories", text, {});
    StoredThenSet<Tallmoor::SettingNodeString>("plain", text, std::nullopt);
    StoredThenSet<Tallmoor::SettingNodeInt>("number", text, 0);
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
