#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Object;

// Shared between an object and every handle to it. The object clears `object`
// when it is destroyed, so handles test empty from then on.
struct LifeToken {
    Object* object = nullptr;
};

// Base of everything that lives in a scene (game objects and components).
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::uint64_t GetInstanceId() const { return _instanceId; }
    // True once Destroy() has been asked for (the object still exists until the
    // end of the frame or its delay).
    bool IsDestroyRequested() const { return _destroyRequested; }

    const std::shared_ptr<LifeToken>& GetLifeToken() const { return _life; }

protected:
    explicit Object(std::string name);
    void MarkDestroyRequested() { _destroyRequested = true; }
    // Called by the owner right before the memory goes away.
    void ClearLifeToken() {
        _life->object = nullptr;
        _gone = true;
    }

private:
    friend class Scene;
    friend class Engine;
    std::string _name;
    std::uint64_t _instanceId;
    std::shared_ptr<LifeToken> _life;
    // One byte for both: a game object's own flags fill the rest of the word.
    bool _destroyRequested : 1 = false;
    // The token cleared, kept beside the token's pointer: a sweep over many
    // objects tells the gone ones without reaching into each token.
    bool _gone : 1 = false;
};

}  // namespace platform
