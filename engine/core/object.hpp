#pragma once
#include <cstdint>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/event/event.hpp"

namespace engine {

class World;

/// Base of everything the world owns and hands out handles to: game objects and components.
class Object : public Lifetime {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override = default;

    const std::string& Name() const;
    void SetName(std::string name);
    World& GetWorld() const { return *_world; }
    /// Unique among live objects of its world; reused never within a run.
    std::uint64_t InstanceId() const { return (std::uint64_t(_generation) << 32) | _slot; }
    /// Destroy was called; the object goes at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

protected:
    virtual std::string& NameStorage() = 0;
    virtual const std::string& NameStorage() const = 0;

private:
    friend class World;
    friend handle_detail::Key handle_detail::KeyOf(const Object*);
    World* _world = nullptr;  // the owner; never outlives it
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
    bool _destroyPending = false;

protected:
    void EndLifetimeFromWorld() { EndLifetime(); }
};

}  // namespace engine
