#include <gtest/gtest.h>

#include "platform/render/RenderSystem.h"

using platform::RenderSystem;

// Phones up to about a million pixels draw the scene at full resolution;
// bigger screens draw about that many 3D pixels, never under half.
TEST(RenderScale, TheDefaultFollowsThePixelCount) {
    struct Case {
        glm::ivec2 size;
        float lo, hi;
    };
    for (const Case& c : {Case{{540, 960}, 1.0f, 1.0f}, Case{{720, 960}, 1.0f, 1.0f}, Case{{540, 1170}, 1.0f, 1.0f},
                          Case{{1080, 1920}, 0.6f, 0.75f}, Case{{1440, 3120}, 0.5f, 0.55f}, Case{{8000, 8000}, 0.5f, 0.5f},
                          Case{{0, 0}, 1.0f, 1.0f}}) {
        const float s = RenderSystem::DefaultRenderScale(c.size);
        EXPECT_GE(s, c.lo) << c.size.x << "x" << c.size.y;
        EXPECT_LE(s, c.hi) << c.size.x << "x" << c.size.y;
    }
    // A few pixels more keep the same scale: a resized window does not flicker between two.
    EXPECT_EQ(RenderSystem::DefaultRenderScale({1080, 1920}), RenderSystem::DefaultRenderScale({1080, 1924}));
}
