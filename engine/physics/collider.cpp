/*
 * Keeps a game object's collider in the physics server in step with the object. Enabling tracks it
 * and calls CreatePhysics, which caches the layer, pose, scale and transform version it sent.
 * SyncPhysics compares against that cache and sends only what changed, while disabling or
 * destroying releases the server collider. Poses are relative to the owning Rigidbody, or in world
 * space without one. Settings changed while there is no server collider are stored and used at the
 * next creation.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {
bool SamePose(const Pose& a, const Pose& b) {
    glm::vec3 d = a.position - b.position;
    // Positions match within 1e-6 units. The absolute value is needed because q and -q are the
    // same rotation.
    return glm::dot(d, d) < 1e-12f && std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}
}  // namespace

void PhysicMaterial::Describe(TypeBuilder<PhysicMaterial>& t) {
    t.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    t.Field("staticFriction", &PhysicMaterial::staticFriction);
    t.Field("bounciness", &PhysicMaterial::bounciness);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::_isTrigger);
    t.Field("material", &Collider::_material);
}

PhysicsSystem* Collider::System() const { return PhysicsSystem::Find(GetWorld()); }

// ---- lifecycle ------------------------------------------------------------------

void Collider::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    system.Track(*this);
    CreatePhysics(system);
}

void Collider::OnDisable() { ReleasePhysics(System()); }

void Collider::OnDestroy() {
    PhysicsSystem* system = System();
    // Does no harm after OnDisable has already released it, since the id is then empty.
    ReleasePhysics(system);
    if (system) system->ColliderDestroyed(*this);
}

void Collider::CreatePhysics(PhysicsSystem& system) {
    // Creating twice would lose the first id and leave its collider behind in the server.
    if (InWorld()) return;
    Rigidbody* owner = system.OwnerBodyOf(*this);
    std::optional<Shape> shape = MakeShape(owner != nullptr);
    // Stays out of the world for now; ShapeChanged tries again when a size field changes.
    if (!shape) return;
    ColliderDesc desc;
    desc.body = owner ? owner->Id() : BodyId{};
    desc.shape = std::move(*shape);
    desc.pose = PoseFor(owner);
    desc.scale = ShapeScale();
    desc.isTrigger = _isTrigger;
    desc.enabled = !owner || owner->DetectCollisions();
    desc.layer = GetGameObject().Layer();
    desc.userData = InstanceId();
    desc.material = ServerMaterial();
    _id = system.Server().CreateCollider(desc);
    if (!_id.IsValid()) return;
    _owner = owner;
    // Remembering what was just sent keeps the next SyncPhysics from sending it again.
    _seenVersion = GetTransform().Version();
    _layer = desc.layer;
    _pose = desc.pose;
    _scale = desc.scale;
}

void Collider::ReleasePhysics(PhysicsSystem* system) {
    if (system && _id.IsValid() && system->Server().Exists(_id)) {
        // Comes before the destroy, while the id still names a live collider.
        system->WakeTouching(*this);
        system->Server().DestroyCollider(_id);
    }
    // Cleared even when the system is already gone, so InWorld turns false in either case.
    _id = {};
    _owner.Reset();
}

void Collider::Rehome(PhysicsSystem& system) {
    ReleasePhysics(&system);
    CreatePhysics(system);
}

void Collider::SyncPhysics(PhysicsSystem& system) {
    PhysicsWorld& server = system.Server();
    // Checked ahead of the version test, whose early return would otherwise skip a layer change on
    // an object that didn't move.
    if (int layer = GetGameObject().Layer(); layer != _layer) {
        server.SetLayer(_id, layer);
        _layer = layer;
    }
    std::uint64_t version = GetTransform().Version();
    if (version == _seenVersion) return;
    _seenVersion = version;
    Rigidbody* owner = system.OwnerBodyOf(*this);
    // The server collider was created on its old body, so a new owner means building it again.
    // CreatePhysics then refreshes the cache.
    if (owner != _owner.Get()) {
        Rehome(system);
        return;
    }
    Pose pose = PoseFor(owner);
    glm::vec3 scale = ShapeScale();
    // A collider that moves along with its body gets a new version but the same local pose, and
    // ends here.
    if (SamePose(pose, _pose) && scale == _scale) return;
    system.WakeTouching(*this);
    if (!SamePose(pose, _pose)) {
        server.SetLocalPose(_id, pose);
        _pose = pose;
    }
    if (scale != _scale) {
        server.SetScale(_id, scale);
        _scale = scale;
    }
}

// Takes the version without comparing poses, so the next SyncPhysics doesn't treat the step's own
// write-back as a move.
void Collider::AcceptTransform() { _seenVersion = GetTransform().Version(); }

// ---- shape and pose -----------------------------------------------------------------

Pose Collider::PoseFor(const Rigidbody* owner) const {
    const Transform& t = GetTransform();
    Pose pose{t.TransformPoint(LocalCenter()), t.Rotation()};
    if (!owner) return pose;
    const Transform& body = owner->GetTransform();
    glm::quat inverse = glm::inverse(body.Rotation());
    // Undoes the body's position and rotation but not its scale. With an unturned body at (10, 0,
    // 0), a centre at (10, 1, 0) becomes (0, 1, 0).
    return {inverse * (pose.position - body.Position()), inverse * pose.rotation};
}

// Mirroring makes a scale negative, but a size can't be: (-2, 1, 1) becomes (2, 1, 1).
glm::vec3 Collider::ShapeScale() const { return glm::abs(GetTransform().LossyScale()); }

PhysicsMaterial Collider::ServerMaterial() const {
    PhysicsMaterial m;
    if (_material) {
        m.friction = std::max(0.0f, _material->dynamicFriction);
        m.restitution = std::clamp(_material->bounciness, 0.0f, 1.0f);
    }
    return m;
}

void Collider::ShapeChanged() {
    PhysicsSystem* system = System();
    if (!system) return;
    if (!InWorld()) {
        // It could not be built before (no mesh yet, a bad size): try again.
        if (IsActiveAndEnabled() && !IsDestroyPending()) CreatePhysics(*system);
        return;
    }
    std::optional<Shape> shape = MakeShape(_owner.Get() != nullptr);
    // A shape that can't be built leaves the previous one in the world.
    if (!shape) return;
    system->Server().SetShape(_id, *shape);
    // A changed field may have shifted LocalCenter, so the pose is checked along with the shape.
    Pose pose = PoseFor(_owner.Get());
    if (!SamePose(pose, _pose)) {
        system->Server().SetLocalPose(_id, pose);
        _pose = pose;
    }
}

// ---- settings -----------------------------------------------------------------------

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (PhysicsSystem* system = System(); system && InWorld()) system->Server().SetTrigger(_id, isTrigger);
}

void Collider::SetMaterial(std::optional<PhysicMaterial> material) {
    _material = material;
    if (PhysicsSystem* system = System(); system && InWorld()) system->Server().SetMaterial(_id, ServerMaterial());
}

Rigidbody* Collider::AttachedRigidbody() const { return InWorld() ? _owner.Get() : nullptr; }

Bounds Collider::GetBounds() const {
    PhysicsSystem* system = System();
    if (system && InWorld()) return system->Server().GetBounds(_id);
    glm::vec3 p = GetTransform().Position();
    return {p, p};
}

std::optional<glm::vec3> Collider::ClosestPointLocal(glm::vec3, glm::vec3) const { return std::nullopt; }

glm::vec3 Collider::ClosestPoint(glm::vec3 point) const {
    const Transform& t = GetTransform();
    glm::vec3 centre = t.TransformPoint(LocalCenter());
    glm::quat rotation = t.Rotation();
    // Only position and rotation are undone here; scale is passed separately, so the local
    // distances stay in world units.
    if (auto local = ClosestPointLocal(glm::inverse(rotation) * (point - centre), ShapeScale()))
        return centre + rotation * *local;
    Bounds b = GetBounds();
    // Clamping returns a point inside the box unchanged. Out of the world the box is a single
    // point, the transform's position.
    return glm::clamp(point, b.min, b.max);
}

}  // namespace engine
