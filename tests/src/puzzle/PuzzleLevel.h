#pragma once
// A code-built level for the puzzle tests: a portrait orthographic camera, a manager with a row of
// hand slots (each a box renderer with its own FlashMaterial), screws and boards placed by the test,
// loaded through the runtime's build list as build index 1 (index 2 is an empty "next" scene, so a
// clear shows as a load of 2). It records the sounds, the take events and the scene loads with their
// game times.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputService.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "puzzle/Board.h"
#include "puzzle/BoltsManager.h"
#include "puzzle/Screw.h"
#include "support/MathExpect.h"

namespace puzzle_test {

using engine::Vector3;

struct ScrewPlan {
    std::string Name;
    ScrewColor Color;
    Vector3 Position;
    float Depth = 0.6f;  // of the hit shape, centred 0.1 in front of the screw's origin
};

struct BoardPlan {
    std::string Name;
    Vector3 Position;
    Vector3 Size;
};

struct LevelPlan {
    int Slots = 5;
    std::vector<ScrewPlan> Screws;
    std::vector<BoardPlan> Boards;
};

/// Slot i of a level with `count` slots: a row at y = 5.
inline Vector3 SlotPosition(int i, int count) {
    return {(static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 0.9f, 5, 0};
}

inline void SetFields(engine::Component& component, engine::FieldMap fields) {
    auto loader = engine::FieldVisitor::Loader(fields);
    component.VisitFields(loader);
}

/// The puzzle's positions and scales come out of tweens and physics steps: a millimetre is near.
inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    return tests::Near(a, b, tolerance);
}

struct TimedEvent {
    std::string What;
    double Time;
};

class PuzzleLevel : public ::testing::Test {
public:
    static constexpr float FrameTime = 0.02f;
    static constexpr engine::Color FlashColor{1, 1, 0.5f, 1};

    PuzzleLevel() { engine::Random::Seed(7); }

    void Load(const LevelPlan& plan) {
        runtime.SetBuildList({
            {"start-up", [](engine::Scene&) {}},
            {"level", [this, plan](engine::Scene& scene) { Build(scene, plan); }},
            {"next", [](engine::Scene&) {}},
        });
        engine::AudioManager::Current()
            .AddPlayListener([this](const engine::AudioPlayRecord& play) {
                events.push_back({"sound " + play.Clip, play.GameTime});
            })
            .Forever();
        runtime.LoadScene(1);
        runtime.Step(FrameTime);  // load, creation and start steps
        BoltsManager::Instance->OnTakeScrew().Subscribe([this](const BoltsManager::TakeEvent& e) {
            events.push_back(
                {"take " + std::to_string(e.Index) + " " + e.Value->Owner().Name(), runtime.GameTime()});
        });
    }

    engine::SceneObject& Object(const std::string& name) {
        engine::SceneObject* object = runtime.ActiveScene().FindObject(name);
        if (!object)
            throw std::logic_error("no object " + name);
        return *object;
    }
    Screw& ScrewNamed(const std::string& name) { return *Object(name).GetComponent<Screw>(); }
    Board& BoardNamed(const std::string& name) { return *Object(name).GetComponent<Board>(); }
    engine::Transform& Model(const std::string& name) { return ScrewNamed(name).Model(); }
    engine::Transform& Slot(int i) { return Object("Slot " + std::to_string(i)).GetTransform(); }
    FlashMaterial& SlotFlash(int i) {
        return *Object("Slot " + std::to_string(i)).GetComponent<FlashMaterial>();
    }
    bool HitShapeOn(const std::string& name) {
        return Object(name).GetComponent<engine::HitShape>()->Enabled();
    }

    /// A tap through the camera ray at the screw's origin (dispatched in the next frame).
    void Tap(const std::string& name) {
        engine::InputService::Current().TapAtWorldPoint(Object(name).GetTransform().Position());
    }
    /// A tap on the screen point where the camera sees `world`.
    void TapAt(Vector3 world) { engine::InputService::Current().TapAtWorldPoint(world); }
    /// Taps and steps the frame that dispatches it; returns that frame's game time.
    double TapNow(const std::string& name) {
        Tap(name);
        runtime.Step(FrameTime);
        return runtime.GameTime();
    }
    void Advance(double seconds) { runtime.StepSeconds(seconds, FrameTime); }
    bool LoadedNext() { return runtime.ActiveScene().Name() == "next"; }

    std::vector<TimedEvent> EventsStarting(const std::string& prefix) const {
        std::vector<TimedEvent> found;
        for (const auto& e : events) {
            if (e.What.rfind(prefix, 0) == 0)
                found.push_back(e);
        }
        return found;
    }

    engine::Runtime runtime;
    std::vector<TimedEvent> events;

private:
    void Build(engine::Scene& scene, const LevelPlan& plan) {
        engine::SceneObject& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10});
        auto& lens = camera.AddComponent<engine::Camera>();
        lens.Orthographic = true;
        lens.OrthographicSize = 6;

        const int environment = engine::Layers::NameToLayer("Environment");
        for (const ScrewPlan& s : plan.Screws) {
            engine::SceneObject& object = scene.CreateObject(s.Name);
            object.SetLayer(environment);
            object.GetTransform().SetPosition(s.Position);
            SetFields(object.AddComponent<Screw>(), {{"_color", std::string(engine::EnumName(s.Color))}});
            auto& shape = object.AddComponent<engine::BoxHitShape>();
            shape.SetSize({0.5f, 0.5f, s.Depth});
            shape.SetCenter({0, 0, -0.1f});
            object.AddComponent<engine::RigidBody>().SetKinematic(true);
            scene.CreateObject(s.Name + " model").GetTransform().SetParent(&object.GetTransform(), false);
        }
        for (const BoardPlan& b : plan.Boards) {
            engine::SceneObject& object = scene.CreateObject(b.Name);
            object.GetTransform().SetPosition(b.Position);
            object.AddComponent<engine::BoxHitShape>().SetSize(b.Size);
            object.AddComponent<engine::RigidBody>().SetKinematic(true);
            object.AddComponent<Board>();
        }

        engine::FieldList slots, flashes;
        for (int i = 0; i < plan.Slots; ++i) {
            engine::SceneObject& slot = scene.CreateObject("Slot " + std::to_string(i));
            slot.GetTransform().SetPosition(SlotPosition(i, plan.Slots));
            slot.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::Builtin("Box"));
            auto& renderer = slot.AddComponent<engine::MeshRenderer>();
            renderer.SetSharedMaterial(engine::Ref<engine::Material>(*slotMaterial));
            auto& flash = slot.AddComponent<FlashMaterial>();
            flash.Target = renderer;
            flash.Color = FlashColor;
            flash.Duration = 0.3f;
            slots.emplace_back(engine::ObjectLink{&slot.GetTransform()});
            flashes.emplace_back(engine::ObjectLink{&flash});
        }
        engine::SceneObject& manager = scene.CreateObject("Bolts Manager");
        SetFields(manager.AddComponent<BoltsManager>(), {
                                                            {"_handScrewTransform", slots},
                                                            {"_flashMaterials", flashes},
                                                            {"_drill", engine::ObjectLink{drill.get()}},
                                                            {"_match", engine::ObjectLink{match.get()}},
                                                            {"_pop", engine::ObjectLink{pop.get()}},
                                                            {"_bgm", engine::ObjectLink{bgm.get()}},
                                                        });
    }

    static std::unique_ptr<engine::AudioClip> Clip(const char* name) {
        return std::make_unique<engine::AudioClip>(name, std::vector<std::int16_t>(2205, 0), 1, 22050);
    }

    std::unique_ptr<engine::AudioClip> drill = Clip("drill"), match = Clip("match"), pop = Clip("pop"),
                                       bgm = Clip("bgm");
    std::unique_ptr<engine::Material> slotMaterial =
        std::make_unique<engine::Material>("Slot", engine::Shader::Find("Lit"));
};

}  // namespace puzzle_test
