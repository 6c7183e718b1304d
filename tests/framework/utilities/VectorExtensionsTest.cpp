/*
 * Vector helpers and a clipboard helper are checked by value. The vector edits run in sequence on
 * one variable, so an expected value builds on the calls before it.
 */
#include <gtest/gtest.h>

#include "framework/utilities/CopyToClipboardExtension.h"
#include "framework/utilities/VectorExtensions.h"
#include "platform/core/Clipboard.h"
#include "platform/core/MemoryClipboard.h"

namespace VE = KeldoGames::VectorExtensions;

namespace {

TEST(VectorExtensionsTest, ProjectionsDropTheirComponent) {
    const glm::vec3 v(1, 2, 3);
    EXPECT_EQ(VE::GetXY(v), glm::vec3(1, 2, 0));
    EXPECT_EQ(VE::GetXZ(v), glm::vec3(1, 0, 3));
    EXPECT_EQ(VE::GetYZ(v), glm::vec3(0, 2, 3));
    // The two-component form packs x and z together, so z ends up in the y of the result.
    EXPECT_EQ(VE::xzVector2(v), glm::vec2(1, 3));
}

TEST(VectorExtensionsTest, SetAndAddTouchOnlyTheGivenComponents) {
    glm::vec3 v(1, 2, 3);
    VE::Set(v, std::nullopt, 3.5f);
    EXPECT_EQ(v, glm::vec3(1, 3.5f, 3));
    VE::SetXZ(v, -1, -3);
    EXPECT_EQ(v, glm::vec3(-1, 3.5f, -3));
    VE::Add(v, 1, std::nullopt, 1);
    EXPECT_EQ(v, glm::vec3(0, 3.5f, -2));
    // SetZ turns (0, 3.5, -2) into (0, 3.5, 0), and AddY receives that result.
    EXPECT_EQ(VE::AddY(VE::SetZ(v, 0), 0.5f), glm::vec3(0, 4, 0));  // they chain

    glm::vec2 w(5, 6);
    VE::Set(w, std::nullopt, 1.0f);
    VE::Add(w, 2.0f);
    EXPECT_EQ(w, glm::vec2(7, 1));
}

TEST(CopyToClipboardExtensionTest, PutsTextOnTheCurrentClipboard) {
    platform::MemoryClipboard clipboard;
    platform::Clipboard::SetCurrent(&clipboard);
    KeldoGames::CopyToClipboardExtension::CopyToClipboard("seed 1234");
    EXPECT_EQ(clipboard.GetText(), "seed 1234");
    // The clipboard is a local known by pointer, so it is unset before it goes out of scope.
    platform::Clipboard::SetCurrent(nullptr);
}

}  // namespace
