#pragma once
// Loaded content referenced by asset path ("Assets/ResourcesBundle/..."). Assets are
// owned by the asset database; components hold them through Ref<T>.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Asset : public Object {
    ENGINE_OBJECT(Asset, Object)
public:
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // The file name without folder and extension, as the asset's name.
    std::string GetName() const override;

private:
    std::string path_;
};

// A text file: level lists, dictionaries, configuration.
class TextAsset : public Asset {
    ENGINE_OBJECT(TextAsset, Asset)
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    const std::string& bytes() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace engine
