#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"

#include <algorithm>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <yaml-cpp/eventhandler.h>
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

// Deeper mappings do not occur in a dictionary; an alias inside its own anchor would
// otherwise be walked for ever.
constexpr int MaxDepth = 64;

// Whether `node` written out stays within `bytes` (roughly: its scalars and a few bytes
// per node), without writing it.
bool Fits(const YAML::Node& node, std::size_t& bytes, int depth) {
    if (depth > MaxDepth) return false;
    constexpr std::size_t perNode = 8;
    if (bytes < perNode) return false;
    bytes -= perNode;
    if (node.IsScalar()) {
        if (bytes < node.Scalar().size()) return false;
        bytes -= node.Scalar().size();
        return true;
    }
    if (node.IsSequence()) {
        for (const auto& item : node) {
            if (!Fits(item, bytes, depth + 1)) return false;
        }
    } else if (node.IsMap()) {
        for (const auto& entry : node) {
            if (!Fits(entry.first, bytes, depth + 1) || !Fits(entry.second, bytes, depth + 1)) return false;
        }
    }
    return true;
}

// The text of a node; none, with the budget marked exceeded, when writing it out would go
// beyond the budget.
std::optional<std::string> NodeText(const YAML::Node& node, LocalizationHelper::Budget& budget, int depth) {
    if (node.IsScalar()) return node.Scalar();
    if (node.IsNull()) return std::string();
    std::size_t room = budget.bytes;
    if (!Fits(node, room, depth)) {
        budget.exceeded = true;
        return std::nullopt;
    }
    YAML::Emitter out;
    out << node;
    return std::string(out.c_str());
}

// Takes one key visited (and its text's bytes when it is a leaf) from the budget.
bool Spend(LocalizationHelper::Budget& budget, std::size_t bytes) {
    if (budget.entries == 0 || budget.bytes < bytes) {
        budget.exceeded = true;
        return false;
    }
    --budget.entries;
    budget.bytes -= bytes;
    return true;
}

// No path at the root only: under an empty key the names still start with ".". Returns
// false once the budget is spent.
bool Walk(const YAML::Node& mapping, const std::string* path, std::vector<std::pair<std::string, std::string>>& out,
          LocalizationHelper::Budget& budget, int depth) {
    if (depth > MaxDepth)
        throw std::runtime_error("the dictionary nests deeper than " + std::to_string(MaxDepth) + " levels");
    for (const auto& entry : mapping) {
        const auto keyText = NodeText(entry.first, budget, depth);
        if (!keyText || !Spend(budget, keyText->size())) return false;
        const std::string name = path ? *path + "." + *keyText : *keyText;
        const YAML::Node& value = entry.second;
        if (value.IsMap()) {
            if (!Walk(value, &name, out, budget, depth + 1)) return false;
        } else if (value.IsSequence()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                std::string itemName = name + "." + std::to_string(i);
                auto text = NodeText(value[i], budget, depth + 1);
                if (!text || !Spend(budget, itemName.size() + text->size())) return false;
                out.emplace_back(std::move(itemName), std::move(*text));
            }
        } else {
            auto text = NodeText(value, budget, depth + 1);
            if (!text || !Spend(budget, name.size() + text->size())) return false;
            out.emplace_back(name, std::move(*text));
        }
    }
    return true;
}

// Reads every document of the stream without building it, so that a broken later document
// fails the file. The YAML reader hands back, for ever, an empty document at a stray flow
// indicator (",a", "[a],") without reading past it: a document starting where the one
// before started is refused.
class StreamCheck : public YAML::EventHandler {
public:
    static void Run(const std::string& text) {
        std::istringstream in(text);
        YAML::Parser parser(in);
        StreamCheck check;
        while (parser.HandleNextDocument(check)) {
            if (check.documents_ > 0 && check.start_.pos == check.previous_) {
                throw YAML::ParserException(check.start_, "unexpected flow indicator");
            }
            check.previous_ = check.start_.pos;
            ++check.documents_;
        }
    }

    void OnDocumentStart(const YAML::Mark& mark) override { start_ = mark; }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}

private:
    YAML::Mark start_;
    int previous_ = -1;
    std::size_t documents_ = 0;
};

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

std::vector<std::pair<std::string, std::string>> LocalizationHelper::Flatten(const std::string& yamlText,
                                                                             Budget& budget) {
    YAML::Node root;
    try {
        StreamCheck::Run(yamlText);
        root = YAML::Load(yamlText);  // the first document
    } catch (const YAML::Exception& e) {
        throw std::runtime_error(std::string("not a YAML text: ") + e.what());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("the dictionary is too large to read");
    }
    if (root.IsNull()) throw std::runtime_error("the dictionary has no document");
    if (!root.IsMap()) throw std::runtime_error("the dictionary's root is not a mapping");
    std::vector<std::pair<std::string, std::string>> out;
    try {
        Walk(root, nullptr, out, budget, 0);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("the dictionary is too large to read");
    }
    return out;
}

bool LocalizationHelper::ParseData(const std::string& dictionaryString, const std::any& userData) {
    if (const auto* generation = std::any_cast<std::uint64_t>(&userData); generation && *generation != loadGeneration) {
        return true;
    }
    // A fresh language starts with an empty dictionary.
    if (framework::Localization::DictionaryCount() == 0) languageBudget = Budget{};
    const bool warnedBefore = languageBudget.exceeded;
    if (warnedBefore) return true;  // the language's budget is spent: the rest is left out
    auto entries = Flatten(dictionaryString, languageBudget);
    if (languageBudget.exceeded) {
        Logger::Warn("[Localization] The dictionaries of this language flatten to more than " +
                     std::to_string(MaxEntries) + " entries or " + std::to_string(MaxBytes) +
                     " bytes; the rest is left out");
    }
    try {
        for (auto& [key, value] : entries) {
            std::string text = Unescape(std::move(value));
            if (!framework::Localization::AddRawString(key, text)) Logger::Warn("Localization Load failed", key, text);
        }
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("the dictionary is too large to keep");
    }
    return true;
}

}  // namespace Tallmoor
