/*
 * Keeps each object's local pose and derives the world pose from it on demand. Setters write local
 * values and mark the subtree dirty; getters rebuild the cached matrix and rotation by walking up
 * to the nearest clean ancestor. World-space setters convert into the parent's space first, then
 * follow the same path. Hierarchy edits detach from one ordered list and attach to another, a
 * parent's children or the scene's roots, and the two steps must run in that order.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Scene.h"

namespace platform {

Transform::ChildList::~ChildList() {
    // The first children live in a buffer inside the list, which must not be deleted; only a grown
    // list owns heap memory.
    if (_data != _inline) delete[] _data;
}

Transform* Transform::ChildList::at(std::size_t i) const {
    if (i >= _size) throw std::out_of_range("Transform::GetChild: index " + std::to_string(i) + " of " + std::to_string(_size));
    return _data[i];
}

void Transform::ChildList::Insert(std::size_t index, Transform* t) {
    if (_size == _capacity) {
        const std::uint32_t capacity = _capacity * 2;
        auto* grown = new Transform*[capacity];
        std::copy(_data, _data + _size, grown);
        if (_data != _inline) delete[] _data;
        _data = grown;
        _capacity = capacity;
    }
    // An index past the end appends. Otherwise the tail shifts up one slot, copied from the back
    // so that no pointer is overwritten before it has moved: inserting X at 1 in A, B, C gives A,
    // X, B, C.
    index = std::min<std::size_t>(index, _size);
    std::copy_backward(_data + index, _data + _size, _data + _size + 1);
    _data[index] = t;
    ++_size;
}

void Transform::ChildList::Remove(Transform* t) {
    const std::size_t i = IndexOf(t);
    // IndexOf returns the size when nothing matches, so removing a transform that isn't in the
    // list does nothing.
    if (i == _size) return;
    std::copy(_data + i + 1, _data + _size, _data + i);
    --_size;
}

std::size_t Transform::ChildList::IndexOf(const Transform* t) const {
    return static_cast<std::size_t>(std::find(_data, _data + _size, t) - _data);
}

void Transform::MarkDirty() {
    // Children of a dirty transform are dirty too; a clean-state check keeps
    // repeated moves of a big hierarchy cheap.
    ++_version;
    // The walk goes on below a transform that is already dirty, so the version of every descendant
    // rises with each move.
    if (_dirty) {
        for (Transform* c : _children) c->MarkDirty();
        return;
    }
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    if (_dirty) {
        // translate * rotate * scale, written out: the rotation's columns
        // scaled, the position last (a crowd's bones redo this every frame).
        const glm::mat3 r = glm::mat3_cast(_localRotation);
        const glm::mat4 local(glm::vec4(r[0] * _localScale.x, 0.0f), glm::vec4(r[1] * _localScale.y, 0.0f),
                              glm::vec4(r[2] * _localScale.z, 0.0f), glm::vec4(_localPosition, 1.0f));
        // The parent's getter refreshes the parent first, and through it any dirty ancestor, so
        // the recursion ends at a clean transform or a root.
        if (_parent) {
            _localToWorld = _parent->GetLocalToWorldMatrix() * local;
            _worldRotation = _parent->_worldRotation * _localRotation;  // the parent is clean now
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
    }
    return _localToWorld;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    // Normalizing keeps rounding errors from building up over repeated turns, and the matrix
    // conversion needs a unit quaternion.
    _localRotation = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    _localPosition = p;
    _localRotation = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalPoses(Transform* const* transforms, const glm::vec3* positions, const glm::quat* rotations,
                              std::size_t count) {
    // Each batch marks what it moves with a number of its own, so finding a
    // moved ancestor is a walk up the parents rather than a search of the batch.
    // (64 bits never wrap, so an old mark can never pass for the current one.)
    thread_local std::uint64_t batches = 0;
    const std::uint64_t mark = ++batches;
    // All marks are set before the second loop looks for them, so the batch may list children
    // ahead of their parents. Null entries are skipped in both loops.
    for (std::size_t i = 0; i < count; ++i) {
        if (!transforms[i]) continue;
        transforms[i]->_localPosition = positions[i];
        transforms[i]->_localRotation = glm::normalize(rotations[i]);
        transforms[i]->_batchMark = mark;
    }
    // MarkDirty reaches every descendant, so only transforms without a moved
    // ancestor in the batch need it.
    for (std::size_t i = 0; i < count; ++i) {
        if (!transforms[i]) continue;
        bool covered = false;
        // The walk starts at the parent, since the transform's own mark says nothing about its
        // ancestors. With a thigh and its child shin in one batch, the shin is covered and only
        // the thigh calls MarkDirty.
        for (const Transform* a = transforms[i]->_parent; a && !covered; a = a->_parent) covered = a->_batchMark == mark;
        if (!covered) transforms[i]->MarkDirty();
    }
}

glm::vec3 Transform::GetPosition() const { return glm::vec3(GetLocalToWorldMatrix()[3]); }

glm::quat Transform::GetRotation() const {
    // Called for its side effect: it brings _worldRotation up to date.
    GetLocalToWorldMatrix();
    return _worldRotation;
}

glm::vec3 Transform::GetLossyScale() const {
    glm::vec3 s = _localScale;
    // Scales are multiplied axis by axis and the rotations between levels are ignored, so under a
    // rotated parent with uneven scale the result only approximates the true world scale.
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (_parent) {
        SetLocalPosition(glm::vec3(glm::inverse(_parent->GetLocalToWorldMatrix()) * glm::vec4(p, 1.0f)));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(const glm::quat& r) {
    if (_parent) {
        // Undoes the parent's rotation: under a parent turned 90 degrees about Y, a world turn of
        // 120 about Y becomes a local 30.
        SetLocalRotation(glm::inverse(_parent->GetRotation()) * r);
    } else {
        SetLocalRotation(r);
    }
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    if (_parent) {
        // The fields are written directly rather than through the two setters, so the subtree is
        // walked once instead of twice.
        _localPosition = glm::vec3(glm::inverse(_parent->GetLocalToWorldMatrix()) * glm::vec4(p, 1.0f));
        _localRotation = glm::normalize(glm::inverse(_parent->GetRotation()) * r);
    } else {
        _localPosition = p;
        _localRotation = glm::normalize(r);
    }
    MarkDirty();
}

glm::vec3 Transform::GetLocalEulerAngles() const { return Mathf::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Mathf::Euler(d)); }
glm::vec3 Transform::GetEulerAngles() const { return Mathf::EulerAngles(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Mathf::Euler(d)); }

// The inverse is computed anew on each call and not cached, so a loop over many points does better
// to fetch it once.
glm::mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Rotation only: scale and position play no part, so the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return GetRotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(GetRotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // The zero in w drops the translation, while rotation and scale still apply.
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

// Multiplying on the right turns about the transform's own axes, not the parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(_localRotation * Mathf::Euler(eulerDegrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - GetPosition();
    // A target within about a millionth of a unit gives no usable direction, so the rotation is
    // left as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Mathf::LookRotation(dir, up));
}

// Leaves _parent set, which the sibling setters rely on to attach to the same parent again. A root
// is looked up in its object's current scene, so this must run before the object changes scene.
void Transform::DetachFromParentList() {
    if (_parent) {
        // Every ancestor loses this subtree (destroyed or moved elsewhere).
        for (Transform* a = _parent; a; a = a->_parent) ++a->_descendantLosses;
        _parent->_children.Remove(this);
        return;
    }
    std::vector<Transform*>& list = _gameObject->GetScene().RootList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
}

void Transform::AttachTo(Transform* parent, int index) {
    _parent = parent;
    if (parent) {
        // A negative index means last; one that is too large is cut to the end by Insert.
        parent->_children.Insert(index < 0 ? parent->_children.size() : static_cast<std::size_t>(index), this);
        return;
    }
    std::vector<Transform*>& list = _gameObject->GetScene().RootList();
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf counts a transform as its own child, so this also refuses parenting to itself.
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose and active state are read while the old parent is still linked, because
    // afterwards they would follow from the new one.
    glm::vec3 worldPos = GetPosition();
    glm::quat worldRot = GetRotation();
    glm::vec3 worldScale = GetLossyScale();
    bool wasActive = _gameObject->IsActiveInHierarchy();

    DetachFromParentList();
    // A child lives in its parent's scene, so the object moves along when the new parent's scene
    // differs. With a null parent it stays in its scene and joins that scene's roots.
    if (parent && &parent->GetGameObject().GetScene() != &_gameObject->GetScene()) {
        _gameObject->MoveToScene(parent->GetGameObject().GetScene());
    }
    AttachTo(parent, -1);

    if (worldPositionStays) {
        if (_parent) {
            _localPosition = glm::vec3(glm::inverse(_parent->GetLocalToWorldMatrix()) * glm::vec4(worldPos, 1.0f));
            _localRotation = glm::normalize(glm::inverse(_parent->GetRotation()) * worldRot);
            glm::vec3 ps = _parent->GetLossyScale();
            // Dividing by the parent's scale keeps the world scale: 6 under a parent of 2 becomes
            // 3. An axis the parent flattens to zero gets 0 instead of a division by zero.
            _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // Needed even when the local pose is kept, since the cached world matrix still comes from the
    // old parent.
    MarkDirty();
    _gameObject->OnHierarchyActivationMaybeChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        const std::size_t i = _parent->_children.IndexOf(this);
        // Gives -1 for a transform that its parent's list or the root list doesn't hold.
        return i == _parent->_children.size() ? -1 : static_cast<int>(i);
    }
    const std::vector<Transform*>& list = _gameObject->GetScene().RootList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    DetachFromParentList();
    // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C. Negative
    // values become 0 here, because AttachTo would read them as last.
    AttachTo(_parent, std::max(0, index));
}

void Transform::SetAsLastSibling() {
    DetachFromParentList();
    AttachTo(_parent, -1);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Each path part is matched against direct children only, and the first match in sibling
        // order is final. With two children named Arm, Arm/Hand looks under the first alone and
        // gives null if Hand is under the second.
        for (Transform* c : current->_children) {
            if (c->_gameObject->GetName() == part) {
                next = c;
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace platform
