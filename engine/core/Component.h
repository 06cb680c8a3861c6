#pragma once
// engine::Component: a behaviour attached to a scene object. The runtime drives it through the
// lifecycle steps below (docs/frame-loop.md gives their order). Steps run only while the component
// is enabled and its object active in the hierarchy, each inside a guard that logs a throw.
// The owning scene object owns the component; game code holds components through Ref<T>.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace engine {

class SceneObject;
class Transform;
class HitShape;
class HitShape2D;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& Owner() const;
    /// Whether the component is on a scene object yet (Owner() throws until it is).
    bool IsAttached() const { return _owner != nullptr; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, not destroyed, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren() const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    /// Starts a timed routine on this component; its first step runs inside this call.
    /// It ends with the component, or when the object is deactivated (not when the component is
    /// disabled).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// Keeps `connection` until this component is destroyed or removed, so a listener that uses the
    /// component never outlives it.
    void KeepUntilDestroyed(Connection connection) { _keptConnections.push_back(std::move(connection)); }

    /// Lists the serialized fields (see Fields.h).
    virtual void VisitFields(FieldVisitor& visitor) { (void)visitor; }

    std::string ToString() const override;

protected:
    // Lifecycle steps; none does anything unless overridden.
    virtual void OnCreate() {}  // creation step: when the object is created (or activated first)
    virtual void OnStart() {}   // start step: before the component's first frame step
    // The defaults of the three per-frame steps tell the runtime that this type has none, so it
    // leaves the component off that step's list: an override must not call them.
    virtual void OnFrame() { _lacksSteps |= LacksFrame; }              // every frame
    virtual void OnPhysicsStep() { _lacksSteps |= LacksPhysicsStep; }  // every fixed physics step
    virtual void OnLateFrame() { _lacksSteps |= LacksLateFrame; }      // after every frame's updates
    virtual void OnEnable() {}                                         // becomes active and enabled
    virtual void OnDisable() {}  // stops being active and enabled (also before destruction)
    virtual void OnDestroy() {}  // when the component is destroyed
    virtual void OnTriggerEnter(HitShape& other) { (void)other; }
    virtual void OnTriggerExit(HitShape& other) { (void)other; }
    virtual void OnTriggerEnter2D(HitShape2D& other) { (void)other; }
    virtual void OnShapePointerDown() {}  // the pointer went down on this object's hit shape
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend struct ComponentSteps;
    friend class ObjectCopier;

    /// Recomputes the active-and-enabled state and sends OnEnable / OnDisable on a change.
    void RefreshEnabledState();
    void Destroyed();

    enum : uint8_t { LacksFrame = 1, LacksPhysicsStep = 2, LacksLateFrame = 4 };

    std::vector<Connection> _keptConnections;
    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledState = false;
    bool _registered = false;
    uint8_t _lacksSteps = 0;  // per-frame steps found not overridden (LacksFrame, ...)
};

/// The runtime's access to the lifecycle steps (they are protected for game code).
struct ComponentSteps {
    static void Create(Component& c);
    static void Start(Component& c);
    static void Frame(Component& c) { c.OnFrame(); }
    static void PhysicsStep(Component& c) { c.OnPhysicsStep(); }
    static void LateFrame(Component& c) { c.OnLateFrame(); }
    static void TriggerEnter(Component& c, HitShape& other) { c.OnTriggerEnter(other); }
    static void TriggerExit(Component& c, HitShape& other) { c.OnTriggerExit(other); }
    static void TriggerEnter2D(Component& c, HitShape2D& other) { c.OnTriggerEnter2D(other); }
    static void ShapePointerDown(Component& c) { c.OnShapePointerDown(); }
    static void ApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
    static void ApplicationFocus(Component& c, bool focused) { c.OnApplicationFocus(focused); }
    static void ApplicationQuit(Component& c) { c.OnApplicationQuit(); }
};

}  // namespace engine

// Component's lookup templates are defined at the end of SceneObject.h.
#include "engine/core/SceneObject.h"
