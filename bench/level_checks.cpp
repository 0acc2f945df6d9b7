// One frame of a level whose 50 checks (areas, distances, angles, scales, rectangles and
// orders) are all asked in that frame through one authored event, as a drag end asks
// them, each answering through an authored listener. Target: under 1 % of a 120 Hz frame
// (83 µs) for the whole frame.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/events/InspectorEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace {

// Note adds to this, and the benchmark sets it back to zero after its warm-up frames, so the final
// average covers the measured frames alone.
long long answers = 0;

// Asks every check each frame with the ball's transform.
class BenchJudge : public Tallmoor::LevelLogicBase {
    ENGINE_OBJECT(BenchJudge, Tallmoor::LevelLogicBase)
public:
    // Filled from the template: "ref": 11 is the id of the Ball's transform, not of the Ball
    // object, whose id is 20.
    engine::Ref<engine::Transform> ball;
    // Its listeners are authored in Level(), one for each check. A "dynamic" listener is the kind
    // used for checks that take the transform passed to Invoke; a "none" listener goes to checks
    // that take no argument.
    engine::InspectorEvent<engine::Transform*> judge;
    void Note() { ++answers; }
    // These strings are the names that the template text uses for the fields and the listener
    // method, so a rename here needs the same rename in Level() and ANSWERS.
    static void Bind(engine::TypeBuilder<BenchJudge>& b) {
        b.Field("ball", &BenchJudge::ball).Field("judge", &BenchJudge::judge);
        b.Method("Note", &BenchJudge::Note);
    }

protected:
    // A single Invoke reaches the whole set of checks, so one engine step asks each of them once.
    void Update() override { judge.Invoke(ball.Get()); }
};

}  // namespace

// The same name stands as the "type" of component 2 in the level document; the two must stay equal
// for the document to build.
ENGINE_REGISTER(BenchJudge, "Bench.Judge")

namespace {

// Both outcomes lead to Note on component 2, so a check is counted whether it passes or fails. The
// text is a bare run of members without braces, because check() pastes it into a "fields" object.
const std::string ANSWERS = R"("successEvent": [{"target": {"ref": 2}, "method": "Note", "mode": "none"}],
                               "failureEvent": [{"target": {"ref": 2}, "method": "Note", "mode": "none"}])";

// Builds the document as text. The checks and the judge's listeners grow side by side in two
// strings, which are joined at the end around the fixed objects. Ids 1, 2, 10, 11, 12 and 20
// belong to those fixed objects, so the generated ids start at 100.
std::string Level() {
    std::string children, listeners;
    int id = 100;
    const auto check = [&](const std::string& type, const std::string& fields, bool takesTransform) {
        // Each check uses two ids: the first gets 100 for its object and 101 for its component,
        // the fiftieth 198 and 199. The listener has to point at the component, since that is what
        // has Trigger.
        const int object = id++;
        const int component = id++;
        // The comma comes first because the children are appended behind Ball and Ballast in the
        // same array. The listeners start their own array, so there the first entry goes without
        // one.
        children += R"(,{"id": )" + std::to_string(object) +
                    R"(, "name": "Check", "transform": {"type": "engine.RectTransform",
            "fields": {"anchoredPosition": [)" +
                    std::to_string(object % 300) + R"(, 10], "sizeDelta": [200, 200]}},
            "components": [{"id": )" +
                    std::to_string(component) + R"(, "type": "Tallmoor.)" + type + R"(", "fields": {)" + fields +
                    (fields.empty() ? "" : ", ") + ANSWERS + "}}]}";
        listeners += std::string(listeners.empty() ? "" : ",") + R"({"target": {"ref": )" + std::to_string(component) +
                     R"(}, "method": "Trigger", "mode": ")" + (takesTransform ? "dynamic" : "none") + R"("})";
    };
    // The area check has a third event, which also leads to Note, so an answer through
    // "outsideEvent" is counted too. Its target, 10, is the Ballast object, while the other checks
    // refer to transforms by 11 and 12.
    for (int i = 0; i < 10; ++i)
        check("LevelLogicTriggerCheckArea", R"("size": [150, 150], "targetObjects": [{"ref": 10}],
        "outsideEvent": [{"target": {"ref": 2}, "method": "Note", "mode": "none"}])",
              true);
    // These checks name the ball's transform in their own fields, so their Trigger is wired
    // without an argument.
    for (int i = 0; i < 10; ++i)
        check("LevelLogicTriggerCheckDistance", R"("distance": [-1, 50], "target": {"ref": 11})", false);
    for (int i = 0; i < 10; ++i) check("LevelLogicTriggerCheckRotation", R"("range": [-30, 30])", false);
    for (int i = 0; i < 10; ++i) check("LevelLogicTriggerCheckScale", R"("axis": 0, "range": [0.5, 1.5])", true);
    for (int i = 0; i < 5; ++i) check("LevelLogicTriggerCheckRect", R"("min": [-1, 200], "max": [400, -1])", true);
    for (int i = 0; i < 5; ++i)
        check("LevelLogicTempTriggerCheckSort", R"("objects": [{"ref": 11}, {"ref": 12}, {"ref": 12}])", false);
    // An object and its transform have separate ids: Ball is 20 with transform 11, Ballast is 10
    // with transform 12. References elsewhere in the document depend on which of the two is meant.
    return R"({"root": {"id": 1, "name": "Level", "transform": {"type": "engine.RectTransform"},
        "components": [{"id": 2, "type": "Bench.Judge", "fields": {"ball": {"ref": 11}, "judge": [)" +
           listeners + R"(]}}],
        "children": [
          {"id": 20, "name": "Ball", "transform": {"id": 11, "type": "engine.RectTransform",
           "fields": {"anchoredPosition": [40, 10], "sizeDelta": [100, 100]}}, "components": [], "children": []},
          {"id": 10, "name": "Ballast", "transform": {"id": 12, "type": "engine.RectTransform",
           "fields": {"anchoredPosition": [400, 0]}}})" +
           children + "]}}";
}

void BM_FrameWith50Checks(benchmark::State& state) {
    BenchWorld world("level-checks");
    auto* canvas = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
    canvas->AddComponent<engine::Canvas>();
    // A template fault is shown, not only counted as a skipped run.
    const auto token = engine::Log::Subscribe([](const engine::LogEntry& e) {
        if (e.type != engine::LogType::Info) std::fprintf(stderr, "%s\n", e.message.c_str());
    });
    const auto level = engine::Template::Parse(Level(), "Assets/bench_checks.prefab");
    // A failed parse is tested first, so Instantiate is not reached without a template. The level
    // goes under the canvas created above.
    if (!level || !level->Instantiate(canvas->transform())) {
        engine::Log::Unsubscribe(token);
        state.SkipWithError("the level did not build");
        return;
    }
    // Three untimed frames take the first-frame work of the new objects out of the measurement.
    // Their answers are then dropped by the reset, which has to come after them.
    for (int i = 0; i < 3; ++i) engine::Engine::Step(1.0f / 120.0f);
    answers = 0;
    for (auto _ : state) engine::Engine::Step(1.0f / 120.0f);
    engine::Log::Unsubscribe(token);
    // One answer from each check in a frame would make this 50. The casts keep the fraction, which
    // an integer division would cut off.
    state.counters["answers_per_frame"] = static_cast<double>(answers) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWith50Checks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
