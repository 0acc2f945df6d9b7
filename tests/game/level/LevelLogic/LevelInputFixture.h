#pragma once
// A level played by hand: a screen-space canvas with an event system, a fixture level
// template (tests/fixtures/levellogic) instantiated under it, and fingers and a mouse
// injected one frame at a time. The templates' events write to one journal through the
// probe component "Test.LevelLogicProbe".
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventInterfaces.h"
#include "tests/support/WorldTest.h"

namespace levellogic_test {

using Lines = std::vector<std::string>;

Lines& Journal();
inline Lines TakeJournal() { return std::exchange(Journal(), {}); }

// What the templates' events call.
class LevelLogicProbe : public engine::MonoBehaviour {
    ENGINE_OBJECT(LevelLogicProbe, engine::MonoBehaviour)
public:
    void Note(const std::string& line) { Journal().push_back(line); }
    // "name value", for events that pass a float.
    void NoteFloat(float value);
    static void Bind(engine::TypeBuilder<LevelLogicProbe>& b);
};

// A drag handler that does nothing: an object that takes drags for the event system.
class LevelLogicDragProbe : public engine::MonoBehaviour, public engine::IDragHandler {
    ENGINE_OBJECT(LevelLogicDragProbe, engine::MonoBehaviour)
public:
    void OnDrag(engine::PointerEventData&) override {}
};

class LevelInputTest : public testing_support::WorldTest {
protected:
    // One frame at 60 Hz: what the injections below step.
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override;

    // An authored field value that replaces the file's: on the object at `path` (names from
    // the root down, "" for the root), in its first component of `type`.
    struct Override {
        std::string path, type, field;
        engine::Json value;
    };
    // The fixture template `file` (with `overrides` applied) under the canvas, in place of
    // the level loaded before; one frame later (start steps done), with the journal emptied
    // and the log holding what the level said since its creation.
    engine::GameObject* Load(const std::string& file, const std::vector<Override>& overrides = {});
    // A descendant of the loaded level by path, and a component on it.
    engine::GameObject* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The screen centre of an object's rectangle.
    engine::Vector2 At(const std::string& path) const;

    // One frame after each injection.
    void Down(int finger, engine::Vector2 p, float dt = FRAME) { engine::Input::TouchDown(finger, p), Frames(1, dt); }
    void Move(int finger, engine::Vector2 p, float dt = FRAME) { engine::Input::TouchMove(finger, p), Frames(1, dt); }
    void Up(int finger, engine::Vector2 p, float dt = FRAME) { engine::Input::TouchUp(finger, p), Frames(1, dt); }
    void MouseDown(engine::Vector2 p) { engine::Input::MouseDown(0, p), Frames(1, FRAME); }
    void MouseMove(engine::Vector2 p) { engine::Input::MouseMove(p), Frames(1, FRAME); }
    void MouseUp(engine::Vector2 p) { engine::Input::MouseUp(0, p), Frames(1, FRAME); }
    void Tap(engine::Vector2 p) { Down(0, p), Up(0, p); }
    void Tap(const std::string& path) { Tap(At(path)); }

    engine::Canvas* canvas = nullptr;
    engine::GameObject* level = nullptr;
};

}  // namespace levellogic_test
