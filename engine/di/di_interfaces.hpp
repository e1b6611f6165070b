#pragma once
// Roles a bound object can take in its container's life (see README.md for
// when each runs), and the dependency list of a class the container builds.

namespace engine {

class DiContainer;

/// Runs once, after every object of the scene has woken and before the scene's first Start.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

/// Runs every frame after Update, once the container has initialized.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

/// Runs once when the scene unloads, before its objects' OnDestroy, newest object first.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

/// Field injection: the container calls Inject before the object's Awake (components)
/// or right after construction (plain classes without DiDeps).
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(DiContainer& container) = 0;
};

/// Constructor injection: a class declares `using Inject = DiDeps<A, B>;` and a
/// constructor taking (A*, B*) (or Handle<A> for components); the container resolves
/// each before it builds the class, and refuses to build it when one is missing.
template <typename... Deps>
struct DiDeps {};

}  // namespace engine
