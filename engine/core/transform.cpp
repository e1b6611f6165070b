/*
 * Keeps a tree of poses in which a node stores position, rotation and scale relative to its
 * parent, and world values are worked out on demand by walking up the chain. World setters convert
 * the wanted value into the parent's space, store the local one and then call Touch, which marks
 * the node and its whole subtree as changed. SetParent also keeps the world's root lists, the
 * scene membership and the active state in step with the tree. Public angles are in degrees, +Z is
 * forward, and Euler angles turn about Z first, then X, then Y.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
constexpr float kRad = 3.14159265358979323846f / 180.f;

// Brings an angle into 0 up to but not including 360. fmod keeps the sign of its input, so -90
// stays -90 and becomes 270 by the addition. Values within 1e-4 of either end snap to 0, so
// rounding noise such as -0.00001 does not read as 359.99999.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0.f;
    if (std::abs(r) < 1e-4f) r = 0.f;
    return r;
}
}  // namespace

// The rightmost factor acts first, so the order is Z, X, Y about fixed axes. EulerFromQuat relies
// on exactly this order.
glm::quat QuatFromEuler(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(d.x * kRad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(d.y * kRad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(d.z * kRad, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Gives one of several equivalent angle sets, not necessarily the one put in. X comes from asin
// and covers only -90 to 90 before wrapping, so (120, 0, 0) reads back as (60, 180, 180).
glm::vec3 EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    float x, y, z;
    // Rounding can push the matrix entry slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.f, 1.f);
    x = std::asin(sx);
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all the remaining turn into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x / kRad), Wrap360(y / kRad), Wrap360(z / kRad)};
}

// ---- hierarchy ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make Root, IsChildOf and Touch run without end, so it is refused before
    // anything is changed.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        LogError("Cannot make '{}' a child of its own descendant '{}'", Name(), parent->Name());
        return;
    }
    if (parent && &parent->GetWorld() != &GetWorld()) {
        LogError("Cannot parent '{}' under an object of another world", Name());
        return;
    }
    // The world pose has to be read while the old parent is still linked; after the relink the
    // same calls would answer for the new parent.
    const glm::vec3 wp = Position();
    const glm::quat wr = Rotation();
    const glm::vec3 ws = LossyScale();
    World& w = GetWorld();
    GameObject& go = GetGameObject();
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        w.RemoveRoot(go);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        // A child always belongs to its parent's scene, so the whole subtree moves along with it.
        w.SetSceneRecursive(go, parent->GetGameObject()._scene);
    } else {
        w.AddRoot(go);
    }
    // Without this block the local values stay as they are and the object jumps to wherever they
    // lead under the new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.f);
        // Divides out the parent's scale per axis: a world scale of 6 under a parent of 2 gives a
        // local 3. A zero parent axis gives 0 instead of a division by zero.
        _localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0.f, ps.y != 0 ? ws.y / ps.y : 0.f,
                                ps.z != 0 ? ws.z / ps.z : 0.f);
    }
    Touch();
    // Comes last because the active state depends on the new parent; a root has nothing above it
    // that could switch it off.
    w.RefreshActive(go, parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        LogError("Transform child out of bounds: {} of {} ('{}')", index, ChildCount(), Name());
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

// Roots have no parent list, so their order is taken from the scene's root objects. A transform
// that is not found reports 0.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        list = &_parent->_children;
    } else {
        for (GameObject* g : GetGameObject().GetScene().GetRootGameObjects()) roots.push_back(&g->GetTransform());
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// The index counts positions after the item has been taken out: moving A to 1 in [A, B, C] gives
// [B, A, C]. Values out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (_parent) {
        list = &_parent->_children;
        auto it = std::find(list->begin(), list->end(), this);
        if (it == list->end()) return;
        list->erase(it);
        index = std::clamp(index, 0, static_cast<int>(list->size()));
        list->insert(list->begin() + index, this);
    } else {
        auto* rec = GetWorld().FindScene(GetGameObject()._scene);
        if (!rec) return;
        // Compacts the list first so that the index counts real entries.
        World::CompactRoots(*rec);
        auto& roots = rec->roots;
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        if (it == roots.end()) return;
        roots.erase(it);
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, &GetGameObject());
        // Each root stores its own position in the list, so the stored numbers have to be renewed
        // after the move.
        for (std::size_t i = 0; i < roots.size(); ++i) roots[i]->_rootIndex = static_cast<std::int32_t>(i);
    }
}

// Relies on the clamp in SetSiblingIndex: the huge index ends up as the list's size.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Matches one path part per level among direct children only, and the first of several equal names
// wins. An empty path returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children) {
            if (c->Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// The walk starts at this node, so a transform counts as a child of itself. SetParent's cycle
// check depends on the walk reaching the root.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

// ---- pose ----

void Transform::Touch() {
    ++_version;
    OnPoseChanged();
    for (Transform* c : _children) c->Touch();
}

std::uint64_t Transform::Version() const { return _version; }

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalised on the way in, so small errors from repeated turns do not build up into scale or
    // skew.
    _localRotation = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    Touch();
}
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    return _parent ? glm::vec3(_parent->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.f)) : _localPosition;
}
void Transform::SetPosition(const glm::vec3& p) {
    // Goes through the parent's inverse matrix, which also undoes its rotation and scale. A root's
    // local and world positions are the same.
    _localPosition = _parent ? glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(p, 1.f)) : p;
    Touch();
}
glm::quat Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}
void Transform::SetRotation(const glm::quat& q) {
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : glm::normalize(q);
    Touch();
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}
glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }
// Multiplies scales axis by axis and ignores rotations between the levels, so it is only
// approximate when a turned child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
// Takes the shortest turn from +Z to f, which leaves the roll to chance; LookAt is the one that
// controls up. A vector of nearly zero length has no direction and is ignored.
void Transform::SetForward(const glm::vec3& f) {
    if (glm::length(f) < 1e-6f) return;
    SetRotation(glm::rotation(glm::vec3(0, 0, 1), glm::normalize(f)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.f));
}
// Rotation only, so length is kept. TransformPoint applies the full matrix, and TransformVector
// applies scale but no translation because its w is 0.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0.f));
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    // In Self space the delta is turned but not scaled, so a step of 2 moves 2 world units
    // whatever the object's scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& euler, Space relativeTo) {
    const glm::quat q = QuatFromEuler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(_localRotation * q);
    else SetRotation(q * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat q = glm::angleAxis(degrees * kRad, glm::normalize(axis));
    if (relativeTo == Space::Self) SetLocalRotation(_localRotation * q);
    else SetRotation(q * Rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat q = glm::angleAxis(degrees * kRad, glm::normalize(axis));
    const glm::vec3 p = Position();
    // Swings the offset from the pivot and then applies the same turn to the orientation. About
    // the origin, 90 degrees around Y takes (0, 0, 1) to (1, 0, 0).
    SetPosition(point + q * (p - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector parallel to the view direction leaves the roll undefined. World Y takes over,
    // unless the view itself is nearly vertical, in which case Z does.
    if (glm::length(glm::cross(dir, up)) < 1e-6f) up = glm::abs(dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // Forward is +Z, so this is the left-handed look rotation.
    SetRotation(glm::quatLookAtLH(dir, glm::normalize(up)));
}

}  // namespace engine
