/*
 * Loads camera settings from JSON, first the shipped file and then broken texts written to a
 * temporary one. A good load gives data that turns a list of hole sizes into follower settings,
 * while a bad one converts to false and carries an error text.
 */
#include "game/hole/CameraFollowerData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The unnamed stream closes at the end of its statement, so the text is written out before the
// path is returned. Each call overwrites the same file.
std::filesystem::path Write(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / "gobble_camera_test.json";
    std::ofstream(path) << text;
    return path;
}

TEST(CameraFollowerData, TheShippedFileLoadsAndTheViewBacksAwayAsTheHoleGrows) {
    CameraFollowerDataResult r = LoadCameraFollowerData(std::filesystem::path(GOBBLE_ASSETS_DIR) / "camera.json");
    ASSERT_TRUE(r) << r.error;
    const CameraFollower::Settings s = r.data->Settings({1.0f, 1.3f, 2.0f});
    ASSERT_EQ(s.holeSizeFactors.size(), 3u);
    EXPECT_FLOAT_EQ(s.holeSizeFactors[0], 1.0f);
    EXPECT_LT(s.holeSizeFactors[1], s.holeSizeFactors[2]);
    EXPECT_LE(s.holeSizeFactors[2], 2.0f);
    EXPECT_EQ(s.offset, r.data->_offset);
    // A table without sizes still gives the follower a factor to read.
    EXPECT_EQ(r.data->Settings({}).holeSizeFactors.size(), 1u);
}

TEST(CameraFollowerData, AFaultNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Cases about other fields carry a valid _offset, so the named field is the only fault; the
    // last leaves _offset out altogether.
    for (const Case& c : {Case{R"({"_offset": [0, 12]})", "_offset"},
                          Case{R"({"_offset": [0, -1, -8]})", "_offset"},
                          Case{R"({"_offset": [0, 12, 3]})", "_offset"},
                          Case{R"({"_offset": [0, 12, -8], "pitch": 90})", "pitch"},
                          Case{R"({"_offset": [0, 12, -8], "fieldOfView": 0})", "fieldOfView"},
                          Case{R"({"_offset": [0, 12, -8], "_smoothTime": 0})", "_smoothTime"},
                          Case{R"({"_offset": [0, 12, -8], "sizeZoom": "big"})", "sizeZoom"},
                          Case{R"({"pitch": 50})", "_offset"}}) {
        SCOPED_TRACE(c.json);
        CameraFollowerDataResult r = LoadCameraFollowerData(Write(c.json));
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("gobble_camera_test.json"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.field), std::string::npos) << r.error;
    }
}

}  // namespace
