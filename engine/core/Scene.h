#pragma once
// engine::Scene: the objects of one loaded scene, in creation order. It owns them. A scene being
// built by a scene source is "under construction": components added then run their creation steps
// only when the runtime commits the scene, all in file order, after every object exists.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    /// A scene that stays under construction and is never committed: it holds template objects
    /// loaded from files, or a scene built ahead of its load, whose components run no steps (their
    /// copies, or the scene they move into, do).
    static std::unique_ptr<Scene> CreateHolder(std::string name);
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// Index in the build list, or -1 for a scene that is not in it.
    int BuildIndex() const { return _buildIndex; }

    /// Creates a root object in this scene.
    SceneObject& CreateObject(std::string name);
    /// Every object, roots and children, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
    std::vector<SceneObject*> RootObjects() const;
    /// The first live object named `name`, or a path of names "Root/Child/Leaf".
    SceneObject* FindObject(std::string_view nameOrPath) const;

    bool UnderConstruction() const { return _underConstruction; }
    /// Moves every object into `target`, in creation order, leaving this scene empty: a scene built
    /// ahead into a holder becomes the scene a load builds, without building it again. Both scenes
    /// must be under construction (no step has run on these objects); throws std::logic_error else.
    void MoveObjectsInto(Scene& target);

private:
    friend class Runtime;
    friend class Transform;
    friend void KeepAcrossLoads(SceneObject& object);

    /// Moves `root` and every object under it out of this scene.
    std::vector<std::unique_ptr<SceneObject>> TakeHierarchy(SceneObject& root);
    void Adopt(std::vector<std::unique_ptr<SceneObject>> objects);
    /// Releases objects whose destruction was requested; returns whether any were released.
    bool FreeDestroyed();
    /// Marks every object destroyed (a scene unload).
    void DestroyAll();

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    bool _underConstruction = false;
};

}  // namespace engine
