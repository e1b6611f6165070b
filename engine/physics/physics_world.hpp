#pragma once
// Rigid-body physics server. It knows nothing of game objects: bodies, colliders
// and joints are addressed by generation-checked ids, every collider carries an
// opaque userData, and contact changes come out as an event list after each Step.
// The event rules are written down in engine/physics/README.md.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// Value id of a physics thing; generation 0 is "none". An id outlives its
/// target harmlessly: Exists() turns false and every call on it is a logged no-op.
template <typename Tag>
struct PhysicsId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    /// Both halves in one number (handy as a map key or as userData elsewhere).
    std::uint64_t Packed() const { return (std::uint64_t(generation) << 32) | index; }
    static PhysicsId FromPacked(std::uint64_t packed) {
        return {std::uint32_t(packed & 0xFFFFFFFFu), std::uint32_t(packed >> 32)};
    }
    friend bool operator==(PhysicsId, PhysicsId) = default;
    friend auto operator<=>(PhysicsId, PhysicsId) = default;
};
using BodyId = PhysicsId<struct BodyIdTag>;
using ColliderId = PhysicsId<struct ColliderIdTag>;
using JointId = PhysicsId<struct JointIdTag>;

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kTransparentFXLayer = 1;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kWaterLayer = 4;
inline constexpr int kUILayer = 5;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycastLayer);
/// Longest distance a query looks; longer (or infinite) distances are clamped to it.
inline constexpr float kMaxQueryDistance = 10000.0f;
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    bool Contains(glm::vec3 p) const { return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max)); }
};

enum class BodyType { Static, Dynamic, Kinematic };

/// How AddForce-style calls read their vector: Force (N, over the next step),
/// Acceleration (m/s², over the next step, mass ignored), Impulse (N·s, now),
/// VelocityChange (m/s, now, mass ignored).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// Whether a query reports trigger colliders.
enum class TriggerInteraction { Ignore, Collide };

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Pose pose;
    float mass = 1.0f;  ///< kg; dynamic bodies only
    bool useGravity = true;
    /// Per second: each step velocity *= 1 / (1 + dt * damping).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    /// World axes along which the body may not move / about which it may not turn.
    glm::bvec3 freezePosition{false};
    glm::bvec3 freezeRotation{false};
    /// Swept collision for small fast things (thrown items) so they do not tunnel.
    bool continuousCollision = false;
    std::uint64_t userData = 0;
};

struct BoxShape {
    glm::vec3 halfExtents{0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
enum class Axis { X, Y, Z };
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;  ///< tip to tip, caps included; never less than 2 * radius
    Axis axis = Axis::Y;
};
struct ConvexMeshShape {
    std::vector<glm::vec3> points;  ///< the hull of these points (at least 4)
};
/// Static only: allowed on colliders without a body or on a Static body.
struct TriangleMeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle
};
using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, ConvexMeshShape, TriangleMeshShape>;

/// Bullet multiplies the two sides' values. A body's solid colliders share one
/// material: the first solid collider's.
struct PhysicsMaterial {
    float friction = 0.6f;
    float restitution = 0.0f;
};

struct ColliderDesc {
    BodyId body;  ///< none = a static collider standing alone
    Shape shape = BoxShape{};
    /// Relative to the body, or the world pose of a collider without a body.
    Pose pose;
    /// Baked into the shape; the pose's position is not scaled.
    glm::vec3 scale{1.0f};
    bool isTrigger = false;
    bool enabled = true;
    int layer = kDefaultLayer;
    std::uint64_t userData = 0;
    PhysicsMaterial material;
};

struct PhysicsHit {
    ColliderId collider;
    BodyId body;  ///< none for a collider without a body
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    std::uint64_t userData = 0;
};

enum class ContactEventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

struct ContactPoint {
    glm::vec3 point{0.0f};   ///< on b's surface
    glm::vec3 normal{0.0f};  ///< from b towards a
    float separation = 0.0f;  ///< negative when penetrating
    float impulse = 0.0f;     ///< N·s along the normal this step
};

/// One pair change of one step. a and b are ordered by id; they may name
/// colliders destroyed since (an exit after DestroyCollider), so check Exists().
struct ContactEvent {
    ContactEventType type = ContactEventType::TriggerEnter;
    ColliderId a, b;
    BodyId bodyA, bodyB;
    std::uint64_t userDataA = 0, userDataB = 0;
    /// Collision enter/stay only; points into the world, valid until the next Step.
    std::span<const ContactPoint> points;
    glm::vec3 normal{0.0f};   ///< mean of the points' normals, from b towards a
    glm::vec3 impulse{0.0f};  ///< total impulse on a this step (b gets the opposite)
    /// Velocity of a's contact point minus b's, as the step began.
    glm::vec3 relativeVelocity{0.0f};

    bool IsTrigger() const { return type <= ContactEventType::TriggerExit; }
};

class CharacterMotor;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- layers -------------------------------------------------------------
    void SetLayerName(int layer, std::string name);
    /// Empty for an unnamed or out-of-range layer.
    const std::string& LayerName(int layer) const;
    /// -1 when no layer has that name.
    int LayerFromName(std::string_view name) const;
    static std::uint32_t Mask(std::initializer_list<int> layers);
    /// Unknown names are logged and left out.
    std::uint32_t MaskFromNames(std::initializer_list<std::string_view> names) const;
    /// Symmetric; every pair collides until told otherwise. Queries ignore it (they use their mask).
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// The layers that collide with this one.
    std::uint32_t LayerCollisionMask(int layer) const;

    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;

    // ---- bodies -------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    /// Destroys its colliders and joints too.
    void DestroyBody(BodyId id);
    bool Exists(BodyId id) const;
    BodyType GetBodyType(BodyId id) const;
    /// Refused (logged) for a Dynamic or Kinematic body that has a triangle-mesh collider.
    void SetBodyType(BodyId id, BodyType type);
    /// Dynamic <-> Kinematic.
    void SetKinematic(BodyId id, bool kinematic);
    bool IsKinematic(BodyId id) const;
    std::vector<ColliderId> GetColliders(BodyId id) const;

    Pose GetPose(BodyId id) const;
    /// Teleport: no velocity is inferred, contacts just see it there next step.
    void SetPose(BodyId id, const Pose& pose);
    /// Kinematic move: the next Step carries the body there with the velocity
    /// that takes, so dynamic bodies in the way are pushed. Other types teleport.
    void MovePose(BodyId id, const Pose& pose);

    glm::vec3 GetVelocity(BodyId id) const;
    /// Dynamic bodies only (a kinematic body's velocity comes from its moves).
    void SetVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId id) const;  ///< rad/s, world axes
    void SetAngularVelocity(BodyId id, glm::vec3 velocity);
    void ZeroVelocities(BodyId id);
    glm::vec3 GetPointVelocity(BodyId id, glm::vec3 worldPoint) const;

    /// Dynamic bodies only; they wake up.
    void AddForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes a dynamic body away from centre with force * (1 - d / radius), d the
    /// distance from centre to the body's nearest collider surface (0 inside).
    /// The direction is taken from a centre lowered by upwardsModifier, to the
    /// body's centre of mass. radius 0 = full force at any distance. Returns
    /// whether the body was in reach.
    bool AddExplosionForce(BodyId id, float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    /// The same on every dynamic body in reach (radius must be > 0); returns how many.
    int AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                          ForceMode mode = ForceMode::Force);

    void SetMass(BodyId id, float mass);
    float GetMass(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    bool GetUseGravity(BodyId id) const;
    void SetDamping(BodyId id, float linear, float angular);
    void SetFreezeRotation(BodyId id, glm::bvec3 freeze);
    void SetFreezePosition(BodyId id, glm::bvec3 freeze);
    /// Swept collision for small fast things (see BodyDesc::continuousCollision).
    void SetContinuousCollision(BodyId id, bool continuous);
    bool IsSleeping(BodyId id) const;
    void WakeUp(BodyId id);
    void Sleep(BodyId id);
    void SetBodyUserData(BodyId id, std::uint64_t userData);
    std::uint64_t GetBodyUserData(BodyId id) const;

    // ---- colliders ----------------------------------------------------------
    /// Returns none (logged) for a bad shape, a dead body, or a triangle mesh on a moving body.
    ColliderId CreateCollider(const ColliderDesc& desc);
    /// Its pairs end: exit events come with the next Step.
    void DestroyCollider(ColliderId id);
    bool Exists(ColliderId id) const;
    /// None for a collider without a body.
    BodyId GetBody(ColliderId id) const;
    void SetLocalPose(ColliderId id, const Pose& pose);
    Pose GetLocalPose(ColliderId id) const;
    Pose GetWorldPose(ColliderId id) const;
    /// Re-creates the shape at this scale (relative to the desc's shape).
    void SetScale(ColliderId id, glm::vec3 scale);
    /// Replaces the shape, keeping the scale; refused (logged, nothing changed) for a
    /// bad shape or a triangle mesh on a moving body.
    void SetShape(ColliderId id, const Shape& shape);
    /// A disabled collider is out of the world; its pairs end (exit events next Step).
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetTrigger(ColliderId id, bool isTrigger);
    bool IsTrigger(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int GetLayer(ColliderId id) const;
    void SetUserData(ColliderId id, std::uint64_t userData);
    std::uint64_t GetUserData(ColliderId id) const;
    void SetMaterial(ColliderId id, const PhysicsMaterial& material);
    /// World-space box around the collider (enabled or not).
    Bounds GetBounds(ColliderId id) const;

    // ---- joints -------------------------------------------------------------
    /// Welds body to connected (none = the world) at a world anchor, keeping
    /// their present relative pose. The two bodies stop colliding with each other.
    JointId CreateFixedJoint(BodyId body, BodyId connected, glm::vec3 anchor);
    /// Pins body to connected (none = the world) at a world anchor; they stay free
    /// to turn about it (ragdoll limbs). The two bodies stop colliding with each other.
    JointId CreatePointJoint(BodyId body, BodyId connected, glm::vec3 anchor);
    void DestroyJoint(JointId id);
    bool Exists(JointId id) const;
    /// The joint breaks in a step whose constraint impulse reaches this (N·s;
    /// infinity = never, the default). A broken joint holds nothing and stays
    /// until destroyed.
    void SetJointBreakImpulse(JointId id, float impulse);
    bool IsJointBroken(JointId id) const;

    // ---- queries ------------------------------------------------------------
    // Directions need not be unit length. A collider the query starts inside is
    // not hit. Triangle meshes are hit from both sides.
    std::optional<PhysicsHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
                                      std::uint32_t mask = kDefaultRaycastMask,
                                      TriggerInteraction triggers = TriggerInteraction::Collide) const;
    /// Every collider on the ray once (its nearest hit), nearest first.
    std::vector<PhysicsHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
                                       std::uint32_t mask = kDefaultRaycastMask,
                                       TriggerInteraction triggers = TriggerInteraction::Collide) const;
    /// Nearest collider a moving sphere touches; distance is how far the sphere's centre travelled.
    std::optional<PhysicsHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                         float maxDistance = kInfiniteDistance,
                                         std::uint32_t mask = kDefaultRaycastMask,
                                         TriggerInteraction triggers = TriggerInteraction::Collide) const;
    /// Each collider overlapping the sphere once, in id order.
    std::vector<ColliderId> OverlapSphere(glm::vec3 centre, float radius, std::uint32_t mask = kAllLayers,
                                          TriggerInteraction triggers = TriggerInteraction::Collide) const;
    std::vector<ColliderId> OverlapBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation,
                                       std::uint32_t mask = kAllLayers,
                                       TriggerInteraction triggers = TriggerInteraction::Collide) const;

    // ---- stepping -----------------------------------------------------------
    /// One fixed step of dt seconds (no substeps), then the event list is rebuilt.
    void Step(float dt);
    /// The pair changes of the last Step in pair order (see README.md for the rules).
    const std::vector<ContactEvent>& Events() const;

private:
    friend class CharacterMotor;
    struct Impl;

    struct SweepHit {
        PhysicsHit hit;
        float fraction = 1.0f;
    };
    /// For the character: a capsule sweep that skips `ignore`, triggers, layers
    /// outside mask and surfaces it is already leaving.
    std::optional<SweepHit> SweepCapsule(float radius, float height, glm::vec3 from, glm::vec3 to, BodyId ignore,
                                         std::uint32_t mask) const;
    std::optional<PhysicsHit> RaycastExcept(BodyId ignore, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t mask, TriggerInteraction triggers) const;
    /// Deepest penetration of the capsule at centre: the push that resolves it, if any.
    std::optional<glm::vec3> CapsulePenetration(float radius, float height, glm::vec3 centre, BodyId ignore,
                                                std::uint32_t mask) const;
    /// Moves a kinematic body so the next Step infers its velocity from the move.
    void DriveKinematic(BodyId id, glm::vec3 position);
    std::weak_ptr<PhysicsWorld*> AliveToken() const { return _alive; }

    std::unique_ptr<Impl> _impl;
    std::shared_ptr<PhysicsWorld*> _alive;
};

}  // namespace engine

template <typename Tag>
struct std::hash<engine::PhysicsId<Tag>> {
    std::size_t operator()(engine::PhysicsId<Tag> id) const noexcept { return std::hash<std::uint64_t>{}(id.Packed()); }
};
