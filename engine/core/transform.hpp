#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale of a game object, and its place in the hierarchy.
/// Axes: +Z forward, +Y up, +X right. Euler angles are degrees, applied Z, then X,
/// then Y, and read back in [0, 360).
class Transform : public Component {
public:
    bool IsBehaviour() const override { return false; }

    Transform* Parent() const { return _parent; }
    /// Reparents (null: to the scene root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child by name, or a path of names ("Body/Door_L").
    Transform* Find(std::string_view path) const;
    Transform* Root();
    bool IsChildOf(const Transform* other) const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& f);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0)) {
        LookAt(target.Position(), worldUp);
    }

    /// Bumped on every pose change here or above, so caches (physics, rendering) can tell.
    std::uint64_t Version() const;

protected:
    /// Called after this transform or one above it moved (rect layouts, physics sync).
    virtual void OnPoseChanged() {}

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    void Touch();
    Transform* _parent = nullptr;        // maintained by the world; never dangling
    std::vector<Transform*> _children;   // in sibling order
    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};
    std::uint64_t _version = 0;
};

/// Quaternion from Euler degrees in the Z-X-Y order, and back into [0, 360).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
