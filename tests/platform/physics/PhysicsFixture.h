#pragma once
// A small world for physics tests: one engine, helpers that build bodies,
// and a component that records every physics callback it receives.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace platform;

// Records "<event> <other object's name>" for each callback, in order.
class CallbackRecorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& c) override { Add("enter", c); }
    void OnTriggerStay(Collider& c) override { Add("stay", c); }
    void OnTriggerExit(Collider& c) override { Add("exit", c); }
    void OnCollisionEnter(Collision& c) override { Add("collide", *c.collider); }

private:
    void Add(const char* what, Collider& c) {
        if (log) log->push_back(std::string(what) + " " + c.GetGameObject().GetName());
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsLayers::LoadDefaultAssets();
        _engine = std::make_unique<Engine>();
    }
    void TearDown() override { _engine.reset(); }

    Engine& engine() { return *_engine; }
    PhysicsSystem& physics() { return PhysicsSystem::Get(); }

    // Runs frames until `steps` more physics steps have happened.
    void Step(int steps = 1) {
        std::uint64_t target = physics().StepCount() + static_cast<std::uint64_t>(steps);
        while (physics().StepCount() < target) engine().RunFrame();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

    GameObject& Make(const std::string& name, glm::vec3 position, const char* layer = "Default") {
        GameObject& go = engine().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.SetLayer(LayerMask::NameToLayer(layer));
        return go;
    }
    GameObject& Ground(const char* layer = "Ground") {
        GameObject& go = Make("Ground", {0, -0.5f, 0}, layer);
        go.AddComponent<BoxCollider>().SetSize({100, 1, 100});
        return go;
    }
    // A dynamic box unless kinematic; a trigger when asked.
    GameObject& Box(const std::string& name, glm::vec3 position, const char* layer = "Default",
                    bool withBody = true, bool kinematic = false, bool trigger = false, glm::vec3 size = glm::vec3(1)) {
        GameObject& go = Make(name, position, layer);
        if (withBody) go.AddComponent<Rigidbody>().SetKinematic(kinematic);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return go;
    }
    // A log that outlives the engine (callbacks may come while it shuts down).
    std::vector<std::string>& NewLog() { return _logs.emplace_back(); }
    CallbackRecorder& Record(GameObject& go, std::vector<std::string>& log) {
        auto& r = go.AddComponent<CallbackRecorder>();
        r.log = &log;
        return r;
    }

private:
    std::deque<std::vector<std::string>> _logs;
    std::unique_ptr<Engine> _engine;
};

}  // namespace physics_test
