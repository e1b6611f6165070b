#pragma once
// The walking player: an upright capsule moved by Move/SimpleMove with
// collide-and-slide, not by forces (engine/physics/character_motor.hpp does
// the sweeping). It is a collider: triggers notice it and rays hit it; bodies
// stop it (it pushes nothing by walking). Its capsule sits at the transform's
// point `center` (local space); the transform's Y scale scales the height and
// the larger of X and Z the radius. Setting the transform teleports it.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/character_motor.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

/// What the last Move ran into, in the classic bit values.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(int(a) | int(b)); }
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) { return CollisionFlags(int(a) & int(b)); }
constexpr bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController final : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    /// Moves by `motion` metres, sliding along what it meets and walking up ledges up to
    /// stepOffset. No gravity: put it into the motion. A disabled controller does not move
    /// (a warning). Motions shorter than minMoveDistance are not made.
    CollisionFlags Move(glm::vec3 motion);
    /// Walks at `speed` m/s (its Y is ignored) for this frame's deltaTime and falls under
    /// the world's gravity, which it accumulates while not grounded (grounded, it keeps
    /// pressing down gently so it follows slopes and steps down). Returns IsGrounded().
    bool SimpleMove(glm::vec3 speed);
    /// Touched walkable ground during the last move.
    bool IsGrounded() const;
    CollisionFlags GetCollisionFlags() const { return _flags; }
    /// Distance of the last move over that frame's deltaTime.
    glm::vec3 Velocity() const { return _velocity; }

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Tip to tip; never less than the diameter.
    float Height() const { return _height; }
    void SetHeight(float height);
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float stepOffset);
    /// Degrees; steeper ground is a wall.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees);
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float skinWidth);
    float MinMoveDistance() const { return _minMoveDistance; }
    void SetMinMoveDistance(float distance) { _minMoveDistance = distance; }

    static void Describe(TypeBuilder<CharacterController>& t);

protected:
    std::optional<Shape> MakeShape(bool onMovingBody) const override;
    glm::vec3 LocalCenter() const override { return _center; }
    std::optional<glm::vec3> ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const override;
    void CreatePhysics(PhysicsSystem& system) override;
    void ReleasePhysics(PhysicsSystem* system) override;
    void SyncPhysics(PhysicsSystem& system) override;
    void AcceptTransform() override {}

private:
    glm::vec3 WorldCentre() const;
    float ScaledRadius() const;
    float ScaledHeight() const;
    /// Size or layer changed: a new capsule where the old one was.
    void Rebuild();

    float _radius = 0.5f;
    float _height = 2.0f;
    glm::vec3 _center{0.0f};
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    float _skinWidth = 0.08f;
    float _minMoveDistance = 0.001f;

    std::unique_ptr<CharacterMotor> _motor;
    std::uint64_t _seenVersion = 0;
    int _layer = 0;
    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0.0f};
    float _fallSpeed = 0.0f;
};

}  // namespace engine
