/*
 * Writes clip and controller files under the test's data directory and loads them through the
 * asset database. One test follows a controller's clip path back to the very clip object loaded
 * directly; the other checks how a clip that cannot be parsed is reported. The root must be set
 * before a load, since the paths used are relative to it.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/support/WorldTest.h"

namespace animation_test {
namespace {

using engine::AssetDatabase;
using engine::LogType;

class AnimationAssetsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        AssetDatabase::SetRoot(DataDir());
        std::filesystem::create_directories(DataDir() / "Assets/Anim");
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load. The folder must already exist, because opening a stream does not create it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(DataDir() / path) << text; }
};

TEST_F(AnimationAssetsTest, ClipAndControllerFilesLoadAsAssets) {
    Write("Assets/Anim/blink.anim",
          R"({"curves": [{"type": "Probe", "property": "value", "keys": [[0, 0], [2, 1]]}]})");
    Write("Assets/Anim/button.controller", R"({"states": [{"name": "Idle", "clip": "Assets/Anim/blink.anim"}]})");
    auto* clip = AssetDatabase::Load<engine::AnimationClip>("Assets/Anim/blink.anim");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "blink");
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    auto* controller = AssetDatabase::Load<engine::AnimatorController>("Assets/Anim/button.controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->ClipOf(0), clip) << "clip paths resolve through the database by default";
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(AnimationAssetsTest, AMalformedFileIsOneWarningWithFileAndPath) {
    // The key times run 1 then 0, so the second key is the faulty one and the expected path ends
    // in `keys[1]`.
    Write("Assets/Anim/bad.anim", R"({"curves": [{"type": "Probe", "property": "value", "keys": [[1, 0], [0, 1]]}]})");
    EXPECT_EQ(AssetDatabase::Load<engine::AnimationClip>("Assets/Anim/bad.anim"), nullptr);
    AssetDatabase::LoadAssetAsync("Assets/Anim/bad.anim", engine::TypeOf<engine::AnimationClip>(), 0, {});
    // Clearing here drops what has been logged so far, so the count below covers what is logged
    // during the two frames.
    log.Clear();
    Frames(2);
    const auto warnings = log.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Assets/Anim/bad.anim"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("$.curves[0].keys[1]"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace animation_test
