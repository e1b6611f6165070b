#pragma once
// The walking player: an upright capsule moved by collide-and-slide sweeps, not
// by the solver. It has a kinematic body and capsule collider in the world, so
// rays hit it, triggers notice it and dynamic bodies are pushed by its moves.
// It never falls by itself: the caller puts gravity into the motion.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.hpp"

namespace engine {

struct CharacterDesc {
    glm::vec3 position{0.0f};  ///< the capsule's centre
    float radius = 0.4f;
    float height = 1.8f;       ///< tip to tip
    float stepOffset = 0.3f;   ///< tallest ledge it walks up
    float slopeLimit = 45.0f;  ///< degrees; steeper ground is a wall
    float skinWidth = 0.02f;   ///< gap kept to surfaces so sweeps start clear
    int layer = kDefaultLayer;
    std::uint64_t userData = 0;
};

enum CharacterCollision : std::uint32_t {
    kCollidedNone = 0,
    kCollidedBelow = 1u << 0,
    kCollidedSides = 1u << 1,
    kCollidedAbove = 1u << 2,
};

/// A surface the character ran into during the last Move.
struct CharacterHit {
    ColliderId collider;
    BodyId body;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    std::uint64_t userData = 0;
};

class CharacterMotor {
public:
    /// The world may be destroyed first: the controller then logs and does nothing.
    CharacterMotor(PhysicsWorld& world, const CharacterDesc& desc);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;
    CharacterMotor(CharacterMotor&& other) noexcept;
    CharacterMotor& operator=(CharacterMotor&& other) noexcept;

    /// Moves by up to `motion` metres, sliding along what it meets and walking up
    /// steps up to stepOffset when it was grounded. Returns CharacterCollision bits.
    std::uint32_t Move(glm::vec3 motion);
    /// Touched walkable ground during the last Move.
    bool IsGrounded() const { return (_flags & kCollidedBelow) != 0; }
    std::uint32_t CollisionFlags() const { return _flags; }
    const std::vector<CharacterHit>& Hits() const { return _hits; }

    glm::vec3 GetPosition() const { return _position; }
    /// Teleport (no push on what was in the way, no grounded state kept).
    void SetPosition(glm::vec3 position);

    BodyId Body() const { return _body; }
    ColliderId Collider() const { return _collider; }
    const CharacterDesc& Desc() const { return _desc; }
    void SetStepOffset(float stepOffset);
    void SetSlopeLimit(float degrees);

private:
    enum class Pass { Up, Side, Down };
    // Up (step offset and any rise), sideways, then down.
    void Attempt(PhysicsWorld& world, glm::vec3 motion, float stepUp, float footY);
    // Sweeps along motion, sliding up to a few times; returns the distance covered.
    float Slide(PhysicsWorld& world, glm::vec3 motion, Pass pass, float probe, float footY);
    // A steep contact that is really the edge of a step low enough to stand on.
    bool OnStepEdge(const PhysicsWorld& world, glm::vec3 point, glm::vec3 normal, float footY) const;
    void Depenetrate(PhysicsWorld& world);
    bool Walkable(glm::vec3 normal) const;
    PhysicsWorld* World() const;
    void Release();

    std::weak_ptr<PhysicsWorld*> _world;
    CharacterDesc _desc;
    BodyId _body;
    ColliderId _collider;
    glm::vec3 _position{0.0f};
    std::uint32_t _flags = kCollidedNone;
    std::vector<CharacterHit> _hits;
};

}  // namespace engine
