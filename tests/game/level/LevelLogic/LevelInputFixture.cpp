/*
 * Loads fixture levels from JSON for the level tests, then finds objects in them and gives their
 * screen positions. SetUp has to run first, since Load instantiates under the canvas made there.
 * Load patches the parsed document, builds the level from it, steps one frame and empties the
 * journal; Find and At then work on that level. The journal is a single static list that all
 * probes write to, so SetUp and Load clear it to keep lines from crossing over.
 */
#include "tests/game/level/LevelLogic/LevelInputFixture.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/util/Format.h"

namespace levellogic_test {

ENGINE_REGISTER(LevelLogicProbe, "Test.LevelLogicProbe")
ENGINE_REGISTER(LevelLogicDragProbe, "Test.LevelLogicDragProbe")

Lines& Journal() {
    static Lines lines;
    return lines;
}

void LevelLogicProbe::NoteFloat(float value) {
    Journal().push_back(GetName() + " " + engine::ToDisplayString(engine::FormatArg(value)));
}

void LevelLogicProbe::Bind(engine::TypeBuilder<LevelLogicProbe>& b) {
    b.Method("Note", &LevelLogicProbe::Note).Method("NoteFloat", &LevelLogicProbe::NoteFloat);
}

void LevelInputTest::SetUp() {
    WorldTest::SetUp();
    Journal().clear();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvasObject = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
}

namespace {

// Follows `path` one name at a time: "A/B" takes the first child named A, then looks for B among
// its children. The first match is final, with no return to a later sibling of the same name. An
// empty path gives the object itself, a missing name null.
engine::Json* FindObject(engine::Json& object, const std::string& path) {
    if (path.empty()) return &object;
    const auto slash = path.find('/');
    const std::string name = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (auto& child : object["children"]) {
        if (child.value("name", "") == name) return FindObject(child, rest);
    }
    return nullptr;
}

}  // namespace

engine::GameObject* LevelInputTest::Load(const std::string& file, const std::vector<Override>& overrides) {
    const auto path = std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/levellogic" / file;
    std::ifstream in(path);
    // With exceptions switched off, text that does not parse gives a discarded document, which the
    // expectation below reports with the file's name.
    engine::Json document = engine::Json::parse(in, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << file;
    for (const auto& o : overrides) {
        engine::Json* object = FindObject(document["root"], o.path);
        bool done = false;
        if (object) {
            for (auto& c : (*object)["components"]) {
                // The first component of the type takes the value and later ones are passed over.
                // `done` stays false when the path or the type matches nothing, and the override
                // then fails the test.
                if (done || c.value("type", "") != o.type) continue;
                c["fields"][o.field] = o.value;
                done = true;
            }
        }
        EXPECT_TRUE(done) << o.path << " " << o.type;
    }
    const auto levelTemplate = engine::Template::Parse(document.dump(), path.generic_string());
    EXPECT_TRUE(levelTemplate.has_value()) << file;
    if (!levelTemplate) return nullptr;
    // A table's next case starts on a level of its own.
    if (level) engine::DestroyImmediate(level);
    log.Clear();
    level = levelTemplate->Instantiate(canvas->transform());
    Frames(1, FRAME);
    Journal().clear();
    return level;
}

engine::GameObject* LevelInputTest::Find(const std::string& path) const {
    engine::Transform* t = level ? level->transform()->Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : nullptr;
}

engine::Vector2 LevelInputTest::At(const std::string& path) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(Find(path)->transform());
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre wherever the pivot is:
    // (0, 0) and (200, 100) give (100, 50).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

}  // namespace levellogic_test
