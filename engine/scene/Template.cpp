/*
 * Loads, checks, instantiates and saves object trees as JSON. LoadFile reads the text and hands it
 * to Parse, which yields a Template only if both the syntax and the reader's check pass;
 * Instantiate then builds from the kept document. Save goes the other way through TemplateWriter
 * and asks one process-wide asset locator about references that leave the tree.
 */
#include "engine/scene/Template.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/TemplateWriter.h"

namespace engine {
namespace {

Template::AssetLocator& Locator() {
    static Template::AssetLocator locator;
    return locator;
}

std::string Prefix(const std::string& source) { return "Template '" + source + "'"; }

// "at line 3, column 7: syntax error ..." out of the parser's message.
std::string SyntaxReason(const std::exception& e) {
    const std::string what = e.what();
    const auto at = what.find("at line");
    return at == std::string::npos ? what : what.substr(at);
}

}  // namespace

// The document is shared and const, so copies of a Template do not duplicate it and Instantiate
// can build from it repeatedly.
Template::Template(Json document, std::string sourceName)
    : document_(std::make_shared<const Json>(std::move(document))), sourceName_(std::move(sourceName)) {}

std::optional<Template> Template::Parse(std::string_view json, std::string sourceName) {
    Json document;
    try {
        document = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        Log::Error(Prefix(sourceName) + ": $: bad JSON " + SyntaxReason(e));
        return std::nullopt;
    }
    {
        // The reader lives in its own block so that it is gone before the document is moved from.
        TemplateReader reader(document, Prefix(sourceName));
        if (!reader.Check()) return std::nullopt;
    }
    return Template(std::move(document), std::move(sourceName));
}

std::optional<Template> Template::LoadFile(const std::filesystem::path& path) {
    const std::string source = path.generic_string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Prefix(source) + ": the file cannot be read");
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Opening can succeed and reading still fail, so the stream is tested again before cut-off
    // text reaches the parser.
    if (in.bad()) {
        Log::Error(Prefix(source) + ": the file cannot be read");
        return std::nullopt;
    }
    return Parse(text, source);
}

GameObject* Template::Instantiate(Transform* parent) const {
    TemplateReader reader(*document_, Prefix(sourceName_));
    GameObject* root = reader.Build(parent);
    if (!root) return nullptr;
    const Ref<GameObject> ref(root);
    reader.Activate();
    // A hook may have destroyed the new tree already.
    return ref.Get();
}

Json Template::Save(const GameObject& root) {
    TemplateWriter writer(root, [&root](const Object& target) -> Json {
        if (Locator().pathOf) {
            std::string path = Locator().pathOf(target);
            // An empty path counts as no asset found; the reference then goes the same way as with
            // no locator set: a warning, and null in the document.
            if (!path.empty()) return Json::object({{"asset", std::move(path)}});
        }
        Log::Warning("Template save of '" + root.name() + "': the reference to " + target.GetType().Name() + " '" +
                     target.GetName() + "' leaves the saved tree and is written as null");
        return nullptr;
    });
    return writer.Write();
}

std::string Template::SaveText(const GameObject& root) { return Save(root).dump(2); }

void Template::SetAssetLocator(AssetLocator locator) { Locator() = std::move(locator); }

const Template::AssetLocator& Template::GetAssetLocator() { return Locator(); }

}  // namespace engine
