// The shipped dictionaries and fonts: every language loads cleanly through the real
// helper, holds every key the game names, and has exactly the keys of English in the same
// order; the fonts copied at build time load as fonts with the glyphs the texts need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Utf8.h"
#include "framework/event/EventPool.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "tests/support/GameAssets.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {
namespace {

using framework::Localization;
namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const fs::path SOURCE_DIR = TALLMOOR_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A literal that is a whole key; "GameLevelDesc." + n or "GameLevelDesc.{0}" is built at
// run time and listed in BuiltKeys.
bool WholeKey(const std::string& key) {
    return !key.empty() && key.back() != '.' && key.find('{') == std::string::npos;
}

// Keys passed as string literals to the dictionary's getters or to a localized text's
// SetPath in one source text. A SetPath literal counts only when it looks like a key
// (dotted, no "/"), as other classes set asset paths with it.
std::set<std::string> KeysInSource(const std::string& source) {
    static const std::regex getter(
        R"re(Localization::(?:GetString|GetStringList|GetRawString|HasRawString)\s*\(\s*"([^"\\]*)")re");
    static const std::regex setPath(R"re(SetPath\s*\(\s*"([^"\\]*)")re");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), getter); it != std::sregex_iterator(); ++it) {
        if (WholeKey((*it)[1])) keys.insert((*it)[1]);
    }
    for (auto it = std::sregex_iterator(source.begin(), source.end(), setPath); it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[1];
        if (WholeKey(key) && key.find('.') != std::string::npos && key.find('/') == std::string::npos) keys.insert(key);
    }
    return keys;
}

// The authored `path` of every localized text (LocalizationText or a class derived from
// it) anywhere in a template document, and the fixed argument of every authored event
// listener that sets a description key (GameLevel::SetLevelDesc, LocalizationText::SetPath).
void KeysInTemplate(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        if (auto method = node.find("method");
            method != node.end() && method->is_string() && (*method == "SetLevelDesc" || *method == "SetPath")) {
            if (auto arg = node.find("arg"); arg != node.end() && arg->is_string()) {
                if (const auto key = arg->get<std::string>(); WholeKey(key)) keys.insert(key);
            }
        }
        if (auto type = node.find("type"); type != node.end() && type->is_string()) {
            const engine::TypeInfo* info = engine::TypeRegistry::Find(type->get<std::string>());
            if (info && info->IsA(LocalizationText::StaticType()) && node.contains("fields")) {
                const auto& fields = node["fields"];
                if (auto path = fields.find("path"); path != fields.end() && path->is_string()) {
                    if (const auto key = path->get<std::string>(); !key.empty()) keys.insert(key);
                }
            }
        }
    }
    if (node.is_structured()) {
        for (const auto& child : node) KeysInTemplate(child, keys);
    }
}

std::set<std::string> KeysTheGameNames() {
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR / "game")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        keys.merge(KeysInSource(ReadFile(entry.path())));
    }
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR / "assets/Assets/ResourcesBundle/Prefabs")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".prefab") continue;
        const auto document = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (document.is_discarded()) {
            ADD_FAILURE() << "not JSON: " << entry.path();
            continue;
        }
        KeysInTemplate(document, keys);
    }
    return keys;
}

// Keys no literal names.
std::vector<std::string> BuiltKeys() {
    // The toasts' texts: their callers look them up and pass the text; as those callers are
    // written the source scan finds the keys too.
    std::vector<std::string> keys{"Message.NoLight", "Message.PassAllLevel", "Message.GiftCooldown",
                                  "UIForm.Ads.Popup"};
    // "GameLevelDesc." + the origin number of the sample main-line levels.
    for (int n = 1; n <= 5; ++n) keys.push_back("GameLevelDesc." + std::to_string(n));
    // The main-line play screen's pass and hint texts of the same levels.
    for (const char* prefix : {"GameLevelPass.", "GameLevelTips."}) {
        for (int n = 1; n <= 5; ++n) keys.push_back(prefix + std::to_string(n));
    }
    // The language popup's labels: "UIForm.Settings.LanguageList." + the language name.
    for (Language language : AllLanguages()) keys.push_back("UIForm.Settings.LanguageList." + ToString(language));
    return keys;
}

// The four files of a language of its own (the Default file is shared).
std::vector<std::string> OwnFiles(const std::string& language) {
    const auto files = LocalizationHelper::DictionaryFiles(language);
    return {files.begin(), files.end() - 1};
}

Pairs FlattenAsset(const std::string& asset) {
    return LocalizationHelper::Flatten(ReadFile(SOURCE_DIR / "assets" / asset));
}

// "{0}"-style placeholders of a text, sorted (a translation may move them).
std::vector<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+(?:[,:][^}]*)?\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class DictionariesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        using framework::EventId;
        framework::EventPool::Subscribe(EventId<framework::LoadDictionarySuccessEventArgs>(),
                                        [this](const void*, const framework::GameEventArgs&) { ++read; });
        framework::EventPool::Subscribe(
            EventId<framework::LoadDictionaryFailureEventArgs>(),
            [this](const void*, const framework::GameEventArgs& e) {
                failed.push_back(static_cast<const framework::LoadDictionaryFailureEventArgs&>(e).errorMessage);
            });
    }

    // Loads a language as the language popup does and drives frames until its five reads
    // are answered and their events dispatched.
    void Load(const std::string& language) {
        read = 0;
        failed.clear();
        log.Clear();
        PlayerSetting::LANGUAGE->Value(language);
        LocalizationHelper::LoadData();
        for (int i = 0; i < 20 && (Localization::PendingReadCount() > 0 || framework::EventPool::QueuedCount() > 0);
             ++i) {
            Frames(1);
        }
    }

    std::vector<std::string> Problems() const {
        auto lines = log.Messages(engine::LogType::Warning);
        const auto errors = log.Messages(engine::LogType::Error);
        lines.insert(lines.end(), errors.begin(), errors.end());
        return lines;
    }

    int read = 0;
    std::vector<std::string> failed;
};

TEST_F(DictionariesTest, KeysAreFoundInGetterCallsSetPathAndTemplates) {
    const std::string source = R"(
        Localization::GetRawString("Message.NoLight");
        framework::Localization::GetString("Message.GiftCooldown", seconds);
        Localization::HasRawString( "UIForm.GameLevel.LevelTitle" );
        Localization::GetRawString("GameLevelDesc." + std::to_string(n));   // built: not a key
        Localization::GetStringList("GameLevelDesc.{0}", args);            // a pattern: not a key
        txt_title->SetPath("UIForm.Skip.Title");
        font->SetPath("Assets/ResourcesBundle/Fonts/CurrentFont.ttf");      // an asset path
        Setting::GetString("player_prefs.light");                          // not the dictionary
    )";
    EXPECT_EQ(KeysInSource(source), (std::set<std::string>{"Message.NoLight", "Message.GiftCooldown",
                                                           "UIForm.GameLevel.LevelTitle", "UIForm.Skip.Title"}));

    const auto document = nlohmann::json::parse(R"({"root": {"name": "Form",
        "components": [{"type": "Tallmoor.LocalizationText", "fields": {"path": "UIForm.A.Title"}}],
        "children": [{"name": "Pair", "components": [
            {"type": "Tallmoor.LocalizationTextSplit", "fields": {"path": "UIForm.A.Split"}},
            {"type": "Tallmoor.LocalizationText", "fields": {"path": ""}},
            {"type": "engine.Text", "fields": {"path": "not.a.key"}},
            {"type": "Tallmoor.LevelLogicTriggerRelay", "fields": {"onTriggerEvent": [
                {"target": {"ref": 3}, "method": "SetLevelDesc", "mode": "string", "arg": "GameLevelDesc.7"},
                {"target": {"ref": 3}, "method": "Finish", "mode": "string", "arg": "door"}]}}]}]}})");
    std::set<std::string> keys;
    KeysInTemplate(document, keys);
    EXPECT_EQ(keys, (std::set<std::string>{"UIForm.A.Title", "UIForm.A.Split", "GameLevelDesc.7"}));
}

TEST_F(DictionariesTest, EveryLanguageLoadsCleanlyWithEveryKeyTheGameNames) {
    std::set<std::string> required = KeysTheGameNames();
    for (const auto& key : BuiltKeys()) required.insert(key);

    for (Language language : AllLanguages()) {
        const std::string name = ToString(language);
        SCOPED_TRACE(name);
        Load(name);
        // A duplicate key or a file that does not parse is a warning; a missing file a failed read.
        EXPECT_EQ(read, 5);
        EXPECT_EQ(failed, std::vector<std::string>{});
        EXPECT_EQ(Problems(), std::vector<std::string>{});
        for (const auto& key : required) {
            EXPECT_TRUE(Localization::HasRawString(key)) << key;
            EXPECT_NE(Localization::GetRawString(key), "") << key;
        }
    }
}

TEST_F(DictionariesTest, EveryLanguageHasTheKeysOfEnglishInItsOrderWithItsPlaceholders) {
    std::vector<Pairs> english;
    for (const auto& file : OwnFiles("English")) english.push_back(FlattenAsset(file));

    for (Language language : AllLanguages()) {
        const std::string name = ToString(language);
        const auto files = OwnFiles(name);
        // A word may rightly read as in English ("Video"), a whole language may not.
        int texts = 0, asInEnglish = 0;
        for (std::size_t f = 0; f < files.size(); ++f) {
            SCOPED_TRACE(files[f]);
            const Pairs own = FlattenAsset(files[f]);
            std::vector<std::string> ownKeys, englishKeys;
            for (const auto& [key, text] : own) ownKeys.push_back(key);
            for (const auto& [key, text] : english[f]) englishKeys.push_back(key);
            EXPECT_EQ(ownKeys, englishKeys);
            if (ownKeys != englishKeys) continue;
            for (std::size_t k = 0; k < own.size(); ++k) {
                const auto& [key, text] = own[k];
                const auto& englishText = english[f][k].second;
                EXPECT_EQ(Placeholders(text), Placeholders(englishText)) << key;
                // Line breaks written as the two characters, as in English.
                EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                          std::count(englishText.begin(), englishText.end(), '\n'))
                    << key;
                ++texts;
                if (text == englishText) ++asInEnglish;
            }
        }
        if (name != "English") {
            EXPECT_LT(asInEnglish * 4, texts) << name << ": not translated";
        }
    }
}

TEST_F(DictionariesTest, TheFontsLoadAndCoverTheirLanguagesTexts) {
    LocalizationHelper::LoadFonts();
    for (int i = 0; i < 10 && LocalizationHelper::Fonts.size() < AllLanguages().size(); ++i) Frames(1);
    ASSERT_EQ(LocalizationHelper::Fonts.size(), AllLanguages().size())
        << "fonts missing: build the target tallmoor_fonts";
    EXPECT_EQ(Problems(), std::vector<std::string>{});

    const engine::Font* defaultFont = LocalizationHelper::Fonts.at("English").Get();
    ASSERT_NE(defaultFont, nullptr);
    EXPECT_TRUE(defaultFont->isLoaded());
    EXPECT_EQ(defaultFont->path(), LocalizationHelper::DEFAULT_FONT);

    // The collection's first face serves the CJK four, two more fonts Hindi and Thai; every other
    // language has the default.
    const std::map<std::string, std::string> ownSample{{"ChineseSimplified", "简"},
                                                       {"ChineseTraditional", "體"},
                                                       {"Japanese", "あ"},
                                                       {"Korean", "한"},
                                                       {"Hindi", "ह"},
                                                       {"Thai", "ไ"}};
    for (Language language : AllLanguages()) {
        const std::string name = ToString(language);
        SCOPED_TRACE(name);
        const engine::Font* font = LocalizationHelper::Fonts.at(name).Get();
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->isLoaded());
        if (auto sample = ownSample.find(name); sample != ownSample.end()) {
            EXPECT_EQ(font->path(), "Assets/ResourcesBundle/Fonts/" + name + ".ttf");
            std::size_t at = 0;
            EXPECT_TRUE(font->HasCharacter(engine::utf8::Next(sample->second, at)));
            EXPECT_GT(font->MeasureString(sample->second, 20), 0.0f);
        } else {
            EXPECT_EQ(font, defaultFont);
        }

        std::vector<std::string> texts;
        for (const auto& file : OwnFiles(name)) {
            for (auto& [key, text] : FlattenAsset(file)) texts.push_back(std::move(text));
        }
        Localization::RemoveAllRawStrings();
        LocalizationHelper::Instance().ParseData(
            ReadFile(SOURCE_DIR / "assets" / LocalizationHelper::DictionaryFiles(name)[4]), {});
        texts.push_back(Localization::GetRawString("UIForm.Settings.LanguageList." + name));
        for (const auto& text : texts) {
            for (std::size_t i = 0; i < text.size();) {
                const char32_t c = engine::utf8::Next(text, i);
                if (c < 0x20) continue;
                EXPECT_TRUE(font->HasCharacter(c)) << text << ": U+" << std::hex << std::uppercase << std::uint32_t{c};
            }
        }
    }
}

TEST_F(DictionariesTest, ACollectionCutShortIsNoFont) {
    // "ttcf", version 1, one face, and no room for the face's offset.
    const std::vector<std::uint8_t> bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0};
    const auto font = engine::Font::LoadFromBytes(bytes, "Cut.ttc");
    EXPECT_FALSE(font->isLoaded());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

}  // namespace
}  // namespace Tallmoor
