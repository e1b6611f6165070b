/*
 * Moves an upright capsule by sweeping it through a PhysicsWorld and then driving a kinematic body
 * to the place it reached. Move clears the last result, pushes the capsule out of overlaps and
 * calls Attempt, which chains Slide passes up, sideways and down. Slide changes _position and
 * records contacts in _flags and _hits as it goes. The grounded bit left by one Move decides
 * whether the next may climb a step, so the order of calls matters. The world is held by a weak
 * token and looked up again on each use.
 */
#include "engine/physics/character_motor.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;
}  // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterDesc& desc)
    : _world(world.AliveToken()), _desc(desc), _position(desc.position) {
    // Written as a negated test so that NaN is replaced too, along with zero and negative radii.
    if (!(_desc.radius > 0.0f)) {
        LogError("physics: character radius must be positive, got {}; using 0.4", _desc.radius);
        _desc.radius = 0.4f;
    }
    // Height is tip to tip, so it can't be less than two radii. This runs after the radius is
    // settled: radius 0.4 with height 0.5 becomes height 0.8, a sphere.
    if (_desc.height < 2.0f * _desc.radius) {
        LogWarning("physics: character height {} is under its diameter; using {}", _desc.height, 2.0f * _desc.radius);
        _desc.height = 2.0f * _desc.radius;
    }
    _desc.stepOffset = std::max(0.0f, _desc.stepOffset);
    _desc.skinWidth = std::max(0.0f, _desc.skinWidth);
    _desc.slopeLimit = std::clamp(_desc.slopeLimit, 0.0f, 90.0f);

    BodyDesc body;
    body.type = BodyType::Kinematic;
    body.pose.position = _position;
    body.useGravity = false;
    body.userData = _desc.userData;
    _body = world.CreateBody(body);
    ColliderDesc collider;
    collider.body = _body;
    collider.shape = CapsuleShape{_desc.radius, _desc.height, Axis::Y};
    collider.layer = _desc.layer;
    collider.userData = _desc.userData;
    _collider = world.CreateCollider(collider);
}

CharacterMotor::~CharacterMotor() { Release(); }

CharacterMotor::CharacterMotor(CharacterMotor&& other) noexcept
    : _world(std::move(other._world)),
      _desc(other._desc),
      _body(other._body),
      _collider(other._collider),
      _position(other._position),
      _flags(other._flags),
      _hits(std::move(other._hits)) {
    // Without this the moved-from object's destructor would destroy the body that now belongs
    // here.
    other._body = {};
    other._collider = {};
}

CharacterMotor& CharacterMotor::operator=(CharacterMotor&& other) noexcept {
    if (this == &other) return *this;
    // Must run before _world and _body are overwritten, since it needs the old pair to remove the
    // old body.
    Release();
    _world = std::move(other._world);
    _desc = other._desc;
    _body = other._body;
    _collider = other._collider;
    _position = other._position;
    _flags = other._flags;
    _hits = std::move(other._hits);
    other._body = {};
    other._collider = {};
    return *this;
}

void CharacterMotor::Release() {
    if (PhysicsWorld* world = World(); world && _body.IsValid() && world->Exists(_body)) world->DestroyBody(_body);
    _body = {};
    _collider = {};
}

PhysicsWorld* CharacterMotor::World() const {
    // The lock ends with this call, so the pointer must not be stored: fetch it anew for each
    // operation.
    auto alive = _world.lock();
    return alive ? *alive : nullptr;
}

bool CharacterMotor::Walkable(glm::vec3 normal) const {
    // For a unit normal, y is the cosine of the slope angle. A 45 degree limit gives 0.7071, and
    // the slack lets a surface lying right at the limit pass despite rounding.
    return normal.y >= std::cos(glm::radians(_desc.slopeLimit)) - 1e-4f;
}

void CharacterMotor::SetStepOffset(float stepOffset) { _desc.stepOffset = std::max(0.0f, stepOffset); }

void CharacterMotor::SetSlopeLimit(float degrees) { _desc.slopeLimit = std::clamp(degrees, 0.0f, 90.0f); }

void CharacterMotor::SetPosition(glm::vec3 position) {
    PhysicsWorld* world = World();
    if (!world || !world->Exists(_body)) {
        LogError("physics: SetPosition on a character whose world or body is gone");
        return;
    }
    _position = position;
    // Dropping the grounded bit also means the first Move after a teleport can't step up.
    _flags = kCollidedNone;
    world->SetPose(_body, Pose{position});
}

void CharacterMotor::Depenetrate(PhysicsWorld& world) {
    std::uint32_t mask = world.LayerCollisionMask(_desc.layer);
    // Leaving one surface may press the capsule into another, so the query is repeated a few
    // times.
    for (int i = 0; i < kSlideIterations; ++i) {
        auto push = world.CapsulePenetration(_desc.radius, _desc.height, _position, _body, mask);
        if (!push) break;
        float len = glm::length(*push);
        if (!(len > kTiny)) break;
        // Goes up to 1 mm beyond the reported push, so that the capsule ends clear instead of
        // exactly touching.
        _position += *push + (*push / len) * std::min(_desc.skinWidth, 1e-3f);
    }
}

bool CharacterMotor::OnStepEdge(const PhysicsWorld& world, glm::vec3 point, glm::vec3 normal,
                                     float footY) const {
    // footY is the foot height before any step up, so the limit is measured from where the walk
    // began: 0.32 with the default offset and skin.
    if (point.y - footY > _desc.stepOffset + _desc.skinWidth) return false;
    // The horizontal way into the step, against the normal. A vertical normal gives no such
    // direction and is no edge.
    glm::vec3 into(-normal.x, 0.0f, -normal.z);
    float len = glm::length(into);
    if (len < kTiny) return false;
    // Look down just past the contact: a walkable top at the contact's height means an edge.
    float above = _desc.stepOffset + _desc.skinWidth;
    glm::vec3 from = point + into / len * 0.02f + glm::vec3(0.0f, above, 0.0f);
    auto top = world.RaycastExcept(_body, from, {0, -1, 0}, above + 0.05f, world.LayerCollisionMask(_desc.layer),
                                   TriggerInteraction::Ignore);
    // A 60 degree ramp fails here: 2 cm further in its surface is higher than the contact, but its
    // normal.y of 0.5 is under 0.7071.
    return top && top->point.y >= point.y - 0.02f && Walkable(top->normal);
}

float CharacterMotor::Slide(PhysicsWorld& world, glm::vec3 motion, Pass pass, float probe, float footY) {
    std::uint32_t mask = world.LayerCollisionMask(_desc.layer);
    float covered = 0.0f;
    glm::vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(remaining);
        // Lets a downward pass of zero length still sweep, which is how a character standing still
        // finds its floor.
        bool probing = pass == Pass::Down && probe > 0.0f;
        if (len < kTiny && !probing) break;
        glm::vec3 dir = len >= kTiny ? remaining / len : glm::vec3(0.0f, -1.0f, 0.0f);
        if (len < kTiny) len = 0.0f;
        // Looks further than it may travel, so a surface that would end up inside the skin is
        // noticed. Only len is ever walked.
        float reach = len + _desc.skinWidth + (probing ? probe : 0.0f);
        auto hit = world.SweepCapsule(_desc.radius, _desc.height, _position, _position + dir * reach, _body, mask);
        if (!hit) {
            _position += dir * len;
            covered += len;
            break;
        }
        // Go as far as allowed towards the contact, then stand off the surface by
        // the skin along its normal (backing off along the motion would leave a
        // thinner gap on a slanted approach).
        glm::vec3 n = hit->hit.normal;
        float contact = hit->fraction * reach;
        float advance = std::min(contact, len);
        glm::vec3 start = _position;
        _position += dir * advance;
        // Landing on ground (or the edge of a step): stand off it straight up. Along a
        // rounded edge's slanted normal the skin would push it back off the step by
        // more than a frame's walk, and it would never get up.
        bool ground = pass == Pass::Down && (Walkable(n) || OnStepEdge(world, hit->hit.point, n, footY));
        glm::vec3 standOff = ground ? glm::vec3(0.0f, 1.0f, 0.0f) : n;
        // Distance still left to the surface along the stand-off direction. With len 0.1, contact
        // 0.11 and a 0.02 skin, head on, the gap is 0.01; the capsule is set back 0.01 and rests
        // 0.02 away.
        float gap = (contact - advance) * std::max(0.0f, -glm::dot(dir, standOff));
        if (gap < _desc.skinWidth) _position += standOff * (_desc.skinWidth - gap);
        covered += glm::dot(_position - start, dir);
        _hits.push_back({hit->hit.collider, hit->hit.body, hit->hit.point, n, dir, hit->hit.userData});
        remaining = dir * (len - advance);
        // The probe counts for the first contact only; later sweeps cover just the leftover
        // motion.
        probe = 0.0f;
        if (pass == Pass::Up) {
            _flags |= kCollidedAbove;
            break;
        }
        if (pass == Pass::Down) {
            // Stopping here keeps pull from dragging the character down a walkable slope. On a
            // steep one the leftover slides on downwards.
            if (ground) {
                _flags |= kCollidedBelow;
                break;
            }
            _flags |= kCollidedSides;
        } else if (!Walkable(n)) {
            // A wall or too-steep slope: slide along it without being lifted.
            _flags |= kCollidedSides;
            n.y = 0.0f;
            float nl = glm::length(n);
            if (nl < kTiny) break;
            n /= nl;
        }
        // Removes the part that runs into the surface: (0.1, 0, 0.1) against normal (-1, 0, 0)
        // leaves (0, 0, 0.1). Walkable slopes keep their tilted normal in the side pass, so
        // walking climbs them.
        remaining -= n * glm::dot(remaining, n);
        // Stops once the leftover no longer leads along the requested motion, which would make the
        // capsule jitter in corners.
        if (glm::dot(remaining, motion) <= kTiny) break;
    }
    // Standing off can set the capsule back further than it advanced, which would make the sum
    // negative.
    return std::max(0.0f, covered);
}

void CharacterMotor::Attempt(PhysicsWorld& world, glm::vec3 motion, float stepUp, float footY) {
    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    float vertical = motion.y;
    float rise = std::max(vertical, 0.0f) + stepUp;
    float climbed = 0.0f;
    if (rise > 0.0f) {
        std::uint32_t before = _flags;
        float moved = Slide(world, glm::vec3(0.0f, rise, 0.0f), Pass::Up, 0.0f, footY);
        // Only height gained for the step is taken back later, and a low ceiling may have allowed
        // less than stepUp.
        climbed = std::min(stepUp, moved);
        if (vertical <= 0.0f) _flags = before;  // a low ceiling over a step is not "above"
    }
    if (glm::length(horizontal) > kTiny) Slide(world, horizontal, Pass::Side, 0.0f, footY);
    // A rising motion skips the downward pass, so a jump ends ungrounded.
    if (vertical <= 0.0f) {
        // Come down by the step again, and probe a little further so standing still stays grounded.
        float fall = -vertical + climbed;
        Slide(world, glm::vec3(0.0f, -fall, 0.0f), Pass::Down, 2.0f * _desc.skinWidth + kTiny, footY);
    }
}

std::uint32_t CharacterMotor::Move(glm::vec3 motion) {
    PhysicsWorld* world = World();
    if (!world || !world->Exists(_body)) {
        LogError("physics: Move on a character whose world or body is gone");
        return kCollidedNone;
    }
    // Read before the flags are cleared below, as stepping depends on the previous Move.
    bool wasGrounded = IsGrounded();
    _hits.clear();
    _flags = kCollidedNone;
    Depenetrate(*world);

    // Taken after the push-out, so the flat retry starts from a clear position.
    glm::vec3 start = _position;
    float footY = start.y - 0.5f * _desc.height;
    bool walking = glm::length(glm::vec2(motion.x, motion.z)) > kTiny;
    bool stepping = wasGrounded && walking && motion.y <= 0.0f && _desc.stepOffset > 0.0f;
    Attempt(*world, motion, stepping ? _desc.stepOffset : 0.0f, footY);
    if (stepping && !IsGrounded()) {
        // The step led nowhere to stand (too tall, or a ledge): walk it again flat.
        _position = start;
        _hits.clear();
        _flags = kCollidedNone;
        Attempt(*world, motion, 0.0f, footY);
    }
    world->DriveKinematic(_body, _position);
    return _flags;
}

}  // namespace engine
