#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class GameObject;

// Position, rotation and scale of a game object, relative to its parent, with
// the world pose cached and recomputed lazily. Every game object has exactly
// one; it is not a separate component.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }

    const glm::vec3& GetLocalPosition() const { return _localPosition; }
    const glm::quat& GetLocalRotation() const { return _localRotation; }
    const glm::vec3& GetLocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    // Sets the local poses of several transforms at once (an animator's
    // bones): each transform below them is invalidated once, not once per
    // moved ancestor. Null entries are skipped.
    static void SetLocalPoses(Transform* const* transforms, const glm::vec3* positions, const glm::quat* rotations,
                              std::size_t count);

    glm::vec3 GetPosition() const;
    glm::quat GetRotation() const;
    glm::vec3 GetLossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::mat4& GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;         // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 TransformVector(const glm::vec3& v) const;            // rotation and scale

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes
    // Turns +z toward `target` with +y as close to `up` as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    Transform* GetParent() const { return _parent; }
    // Re-parents. With worldPositionStays the world pose is kept, otherwise the
    // local values are kept. A parent that is this transform or one of its
    // descendants is refused (the call does nothing).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(const std::string& childName) const;  // direct children; "a/b" walks down
    bool IsChildOf(const Transform& ancestor) const;      // true for itself too
    Transform& GetRoot();

    // Bumped whenever this transform's world pose may have changed (its own
    // change or any ancestor's). Systems compare it to skip unchanged objects.
    std::uint32_t GetVersion() const { return _version; }

    // What the last gathered render frame made of the renderer here: the
    // frame it was looked at in (the low 16 bits of Time::FrameCount()) and
    // whether it was drawn. An animator leaves the bones of a figure that was
    // looked at and not drawn where they stand.
    void MarkGathered(std::uint16_t frame, bool drawn) const {
        _gatheredFrame = frame;
        _drawn = drawn;
    }
    bool WasGatheredIn(std::uint16_t frame) const { return _gatheredFrame == frame; }
    bool WasDrawn() const { return _drawn; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    void MarkDirty();
    void DetachFromParentList();
    void AttachTo(Transform* parent, int index);

    // Children, the first few kept inline: walking a figure's bones (every
    // animated frame invalidates them) then stays within the bones' own
    // memory instead of visiting a separate array per bone.
    class ChildList {
    public:
        ChildList() = default;
        ChildList(const ChildList&) = delete;
        ChildList& operator=(const ChildList&) = delete;
        ~ChildList();
        std::size_t size() const { return _size; }
        bool empty() const { return _size == 0; }
        Transform* operator[](std::size_t i) const { return _data[i]; }
        Transform* at(std::size_t i) const;
        Transform* const* begin() const { return _data; }
        Transform* const* end() const { return _data + _size; }
        void Insert(std::size_t index, Transform* t);  // index clamped to size()
        void Remove(Transform* t);                       // no-op when absent
        std::size_t IndexOf(const Transform* t) const;   // size() when absent

    private:
        static constexpr std::uint32_t InlineCount = 3;
        Transform** _data = _inline;
        std::uint32_t _size = 0;
        std::uint32_t _capacity = InlineCount;
        Transform* _inline[InlineCount] = {};
    };

    // The fields a frame of animation touches come first, side by side.
    Transform* _parent = nullptr;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t _version = 1;
    mutable bool _dirty = true;
    mutable std::uint16_t _gatheredFrame = 0;  // in the padding before _batchMark
    mutable bool _drawn = false;
    std::uint64_t _batchMark = 0;  // SetLocalPoses: which batch last moved this transform
    ChildList _children;
    GameObject* _gameObject;
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // GameObject::DescendantLossMark, in what was the tail padding.
    std::uint32_t _descendantLosses = 0;
};

}  // namespace platform
