/*
 * Checks how an image shifts the corners of its generated mesh by four offsets. Make builds a 200
 * x 100 image, the setters store the offsets, and GenerateMesh adds them to the vertices by index:
 * 0 lower left, 1 upper left, 2 upper right, and the lower right for everything else. Meshes are
 * asked for directly, so no canvas or frame is needed.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Component/UI/UISkewImage.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {
namespace {

using engine::Vector3;

class UISkewImageTest : public testing_support::WorldTest {
protected:
    template <class T>
    T* Make(const std::string& name) {
        // The object is created with a RectTransform, which is what makes the cast on the next
        // line valid. With no parent and a size of 200 x 100, the unshifted corners lie at x =
        // -100 and 100, y = -50 and 50.
        auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name);
        static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({200, 100});
        return go->AddComponent<T>();
    }
};

TEST_F(UISkewImageTest, OneOffsetPerCornerOfASimpleImage) {
    auto* image = Make<UISkewImage>("Skew");
    image->SetOffsetUpperRight({10, 0, 0});
    auto mesh = image->GenerateMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].position, (Vector3{-100, -50, 0}));
    EXPECT_EQ(mesh.vertices[1].position, (Vector3{-100, 50, 0}));
    EXPECT_EQ(mesh.vertices[2].position, (Vector3{110, 50, 0})) << "the upper-right corner, 10 to the right";
    EXPECT_EQ(mesh.vertices[3].position, (Vector3{100, -50, 0}));

    // The upper-right offset stays set from before. Each new offset is added to its own corner, z
    // included: the lower left goes from (-100, -50) to (-101, -52), and the lower right gets z =
    // 5.
    image->SetOffsetLowerLeft({-1, -2, 0});
    image->SetOffsetUpperLeft({0, 3, 0});
    image->SetOffsetLowerRight({4, 0, 5});
    mesh = image->GenerateMesh();
    EXPECT_EQ(mesh.vertices[0].position, (Vector3{-101, -52, 0}));
    EXPECT_EQ(mesh.vertices[1].position, (Vector3{-100, 53, 0}));
    EXPECT_EQ(mesh.vertices[3].position, (Vector3{104, -50, 5}));
}

TEST_F(UISkewImageTest, ASlicedImageMovesEveryVertexFromTheFourthByTheLowerRight) {
    engine::Texture2D texture(100, 100);
    auto sprite = engine::Sprite::Create(&texture, {0, 0, 100, 100}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    auto* plain = Make<engine::Image>("Plain");
    auto* skew = Make<UISkewImage>("Skew");
    // The list needs one element type, hence the cast of the derived pointer. Both images get the
    // same sprite and type, so the plain one serves as the unshifted reference.
    for (engine::Image* image : {plain, static_cast<engine::Image*>(skew)}) {
        image->SetSprite(sprite.get());
        image->SetType(engine::Image::Type::Sliced);
    }
    // Each offset has its own axis or amount, so a vertex that took the wrong one would fail the
    // comparison.
    const Vector3 ll{1, 0, 0}, ul{0, 2, 0}, ur{3, 0, 0}, lr{0, 0, 4};
    skew->SetOffsetLowerLeft(ll);
    skew->SetOffsetUpperLeft(ul);
    skew->SetOffsetUpperRight(ur);
    skew->SetOffsetLowerRight(lr);
    const auto expected = plain->GenerateMesh();
    const auto mesh = skew->GenerateMesh();
    // Borders of 10 on all sides cut the sprite into nine patches of four vertices each, 9 x 4 =
    // 36. Vertices 3 to 35 therefore all take the lower-right offset.
    ASSERT_EQ(mesh.vertices.size(), 36u);
    ASSERT_EQ(mesh.indices, expected.indices);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 offset = i == 0 ? ll : i == 1 ? ul : i == 2 ? ur : lr;
        EXPECT_EQ(mesh.vertices[i].position, expected.vertices[i].position + offset) << "vertex " << i;
        EXPECT_EQ(mesh.vertices[i].uv, expected.vertices[i].uv) << "vertex " << i;
    }
}

TEST_F(UISkewImageTest, SettersRebuildAndOffsetsReadByVertexIndex) {
    auto* image = Make<UISkewImage>("Skew");
    image->SetOffsetLowerLeft({1, 0, 0});
    image->SetOffsetUpperLeft({2, 0, 0});
    image->SetOffsetUpperRight({3, 0, 0});
    // Read after the first three setters, so that the increase can come only from the fourth.
    const auto before = image->verticesVersion();
    image->SetOffsetLowerRight({4, 0, 0});
    EXPECT_GT(image->verticesVersion(), before) << "marked for a rebuild";
    EXPECT_EQ(image->OffsetLowerRight(), (Vector3{4, 0, 0}));
    // Indices outside 0 to 3, below as well as above, fall back to the lower-right offset instead
    // of failing.
    const struct {
        int index;
        float x;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {-1, 4}, {99, 4}};
    for (const auto& c : cases) EXPECT_EQ(image->GetOffsetVector(c.index).x, c.x) << "index " << c.index;
}

}  // namespace
}  // namespace Tallmoor
