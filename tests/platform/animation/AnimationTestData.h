/*
 * Supplies JSON to the tests either parsed in memory or written to a folder that lives as long as
 * its TempFolder. DataErrorOf turns a thrown data error into text that a test can compare. The
 * bones of a Figure belong to the engine it was built with, so its pointers must not outlive that
 * engine.
 */
#pragma once
// Small helpers for the animation tests: clip and controller files written to
// a fresh folder, and a figure with a few named bones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"

namespace animtest {

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter
        // separates folders within one process.
        _path = std::filesystem::temp_directory_path() /
                ("gobble-anim-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code does not throw when deletion fails; an exception leaving
        // a destructor would end the program.
        std::filesystem::remove_all(_path, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const auto file = _path / name;
        // The stream is a temporary, so the file is flushed and closed before the path is
        // returned.
        std::ofstream(file) << text;
        return file;
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Only data errors are caught; other exceptions pass through to the test.
inline std::string DataErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const platform::DataError& e) {
        return e.what();
    }
    return "no error";
}

inline platform::DataReader Parse(const std::string& json, const std::string& file = "clip.json") {
    static std::vector<std::unique_ptr<nlohmann::json>> keep;  // readers point into their document
    keep.push_back(std::make_unique<nlohmann::json>(nlohmann::json::parse(json)));
    return platform::DataReader(*keep.back(), file);
}

// root -> Hips -> Spine -> Head, and Hips -> Tail (a bone no humanoid has).
struct Figure {
    platform::GameObject* root;
    platform::Transform* hips;
    platform::Transform* spine;
    platform::Transform* head;
    platform::Transform* tail;

    explicit Figure(platform::Engine& engine) {
        root = &engine.CreateGameObject("Figure");
        hips = &engine.CreateGameObject("Hips", &root->GetTransform()).GetTransform();
        spine = &engine.CreateGameObject("Spine", hips).GetTransform();
        head = &engine.CreateGameObject("Head", spine).GetTransform();
        tail = &engine.CreateGameObject("Tail", hips).GetTransform();
        hips->SetLocalPosition({0, 0.95f, 0});
        spine->SetLocalPosition({0, 0.12f, 0});
        head->SetLocalPosition({0, 0.5f, 0});
    }
};

}  // namespace animtest
