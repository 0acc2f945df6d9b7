#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"

#include <algorithm>
#include <stdexcept>

#include <yaml-cpp/yaml.h>

#include "engine/core/Engine.h"
#include "framework/localization/FrameworkLanguage.h"
#include "framework/localization/Localization.h"
#include "framework/resource/Resource.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

[[maybe_unused]] const bool hooked = [] {
    // The fonts belong to the world that loaded them.
    engine::Engine::AddResetHook([] { LocalizationHelper::Fonts.clear(); });
    return true;
}();

std::string NodeText(const YAML::Node& node) {
    if (node.IsScalar()) return node.Scalar();
    if (node.IsNull()) return "";
    YAML::Emitter out;
    out << node;
    return out.c_str();
}

// No path at the root only: under an empty key the names still start with ".".
void Walk(const YAML::Node& mapping, const std::string* path, std::vector<std::pair<std::string, std::string>>& out) {
    for (const auto& entry : mapping) {
        const std::string keyText = NodeText(entry.first);
        const std::string name = path ? *path + "." + keyText : keyText;
        const YAML::Node& value = entry.second;
        if (value.IsMap()) {
            Walk(value, &name, out);
        } else if (value.IsSequence()) {
            for (std::size_t i = 0; i < value.size(); ++i) out.emplace_back(name + "." + std::to_string(i), NodeText(value[i]));
        } else {
            out.emplace_back(name, NodeText(value));
        }
    }
}

// The two characters backslash and "n" as written in the file mean a line break.
std::string Unescape(std::string value) {
    std::string::size_type at = 0;
    while ((at = value.find("\\n", at)) != std::string::npos) {
        value.replace(at, 2, "\n");
        at += 1;
    }
    return value;
}

void LoadLanguageFont(const std::string& name, engine::Font* defaultFont) {
    const std::string asset = "Assets/ResourcesBundle/Fonts/" + name + ".ttf";
    if (!framework::Resource::HasAsset(asset)) {
        LocalizationHelper::Fonts[name] = engine::Ref<engine::Font>(defaultFont);
        return;
    }
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [name](const std::string&, engine::Asset* loaded, float, const std::any&) {
        LocalizationHelper::Fonts[name] = engine::Ref<engine::Font>(dynamic_cast<engine::Font*>(loaded));
    };
    callbacks.failure = [](const std::string& assetName, framework::LoadResourceStatus, const std::string& message,
                           const std::any&) { Logger::Warn("LoadFontFailed", assetName, message); };
    framework::Resource::LoadAsset(asset, 0, std::move(callbacks));
}

}  // namespace

Language LocalizationHelper::GetDefaultLanguage() {
    const char* deviceName = framework::FrameworkLanguageName(framework::SystemLanguage());
    const Language language = ParseLanguage(deviceName).value_or(Language::English);
    if (std::find(BLACK_LANGUAGE.begin(), BLACK_LANGUAGE.end(), language) != BLACK_LANGUAGE.end()) {
        return Language::English;
    }
    return language;
}

LocalizationHelper& LocalizationHelper::Instance() {
    static LocalizationHelper instance;
    return instance;
}

std::array<std::string, 5> LocalizationHelper::DictionaryFiles(const std::string& language) {
    const std::string folder = LocalizationPath + "/" + language + "/" + language;
    return {folder + ".yml.txt", folder + "_GameLevel.yml.txt", folder + "_StoryLevel.yml.txt",
            folder + "_Theater.yml.txt", LocalizationPath + "/Default/Default.yml.txt"};
}

void LocalizationHelper::LoadFonts() {
    // No failure handling for the default font: without it Fonts stays empty.
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [](const std::string&, engine::Asset* loaded, float, const std::any&) {
        auto* defaultFont = dynamic_cast<engine::Font*>(loaded);
        for (Language language : AllLanguages()) LoadLanguageFont(ToString(language), defaultFont);
    };
    framework::Resource::LoadAsset(DEFAULT_FONT, 0, std::move(callbacks));
}

void LocalizationHelper::LoadData() {
    framework::Localization::SetLocalizationHelper(&Instance());
    framework::Localization::RemoveAllRawStrings();
    const std::string language = PlayerSetting::LANGUAGE->Value().value_or("");
    const std::uint64_t generation = ++loadGeneration;
    for (const auto& file : DictionaryFiles(language)) framework::Localization::ReadData(file, 0, generation);
}

std::vector<std::pair<std::string, std::string>> LocalizationHelper::Flatten(const std::string& yamlText) {
    // The whole stream is read, so a broken later document fails the file too.
    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(yamlText);
    } catch (const YAML::Exception& e) {
        throw std::runtime_error(std::string("not a YAML text: ") + e.what());
    }
    if (documents.empty()) throw std::runtime_error("the dictionary has no document");
    const YAML::Node& root = documents.front();
    if (!root.IsMap()) throw std::runtime_error("the dictionary's root is not a mapping");
    std::vector<std::pair<std::string, std::string>> out;
    Walk(root, nullptr, out);
    return out;
}

bool LocalizationHelper::ParseData(const std::string& dictionaryString, const std::any& userData) {
    if (const auto* generation = std::any_cast<std::uint64_t>(&userData); generation && *generation != loadGeneration) {
        return true;
    }
    for (auto& [key, value] : Flatten(dictionaryString)) {
        std::string text = Unescape(std::move(value));
        if (!framework::Localization::AddRawString(key, text)) Logger::Warn("Localization Load failed", key, text);
    }
    return true;
}

}  // namespace Tallmoor
