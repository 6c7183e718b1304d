/*
 * Writes faulty settings to a temporary file and compares the whole error text for each, then
 * loads a good file that sets two fields and checks those and one default. The same file is
 * overwritten for each case and removed at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/DataFile.h"
#include "platform/physics/PhysicsSettings.h"

namespace {

using platform::DataError;
using platform::PhysicsSettings;

TEST(PhysicsSettingsFile, FaultsAreOneLineNamingFileAndField) {
    // The process id keeps test processes running side by side from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() / ("gobble-world-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* json;
        const char* message;  // after "<file>: "
    };
    // 1e300 fits a double but not a float, so the error can name its field; -1e999 overflows a
    // double too, so parsing itself fails and only a line and column can be given. 1e3 is refused
    // for its notation, before the range is considered.
    const Case cases[] = {
        {R"({"gravity": [0, 1e300, 0]})", "gravity[1]: is out of range"},
        {R"({"gravity": [0, -1e999, 0]})", "is not valid JSON (line 1, column 17: number overflow parsing '-1e999')"},
        {R"({"gravity": [0, -9.8]})", "gravity: must be three numbers, not 2"},
        {R"({"gravity": "down"})", "gravity: must be a list of numbers, not a text"},
        {R"({"solverIterations": 0})", "solverIterations: must be from 1 to 100, not 0"},
        {R"({"solverIterations": 1e3})", "solverIterations: must be a whole number, not a number"},
        {R"({"deactivationTime": -1})", "deactivationTime: must be a number of seconds, 0 or more"},
        {R"({"splitImpulse": "yes"})", "splitImpulse: must be true or false, not a text"},
        {"[]", "must be an object, not a list or a value"},
    };
    for (const Case& c : cases) {
        std::ofstream(file) << c.json;
        try {
            PhysicsSettings::Load(file);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
        }
    }
    std::ofstream(file) << R"({"gravity": [0, -20, 0], "solverIterations": 4})";
    const PhysicsSettings s = PhysicsSettings::Load(file);
    EXPECT_EQ(s.gravity.y, -20.0f);
    EXPECT_EQ(s.solverIterations, 4);
    EXPECT_TRUE(s.splitImpulse);  // absent keys keep their defaults
    std::filesystem::remove(file);
}

}  // namespace
