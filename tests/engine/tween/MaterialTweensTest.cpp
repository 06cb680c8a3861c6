/*
 * Checks colour tweens on a named material property: overlapping tweens each run on from their own
 * start colour, and a destroyed target ends its tween without a further write. The fixture sets a
 * colour, starts a fade and steps the current TweenEngine by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/MaterialTweens.h"

namespace {

using engine::Color;

// A material stand-in: named colour properties on an engine object that can be destroyed.
class FakeMaterial : public engine::Object {
public:
    ENGINE_OBJECT_TYPE(FakeMaterial)
    Color GetColor(std::string_view name) const {
        auto it = colours.find(std::string(name));
        // An unknown name gives a default colour without inserting it, so the map holds only names
        // that were written.
        return it == colours.end() ? Color() : it->second;
    }
    void SetColor(std::string_view name, Color value) { colours[std::string(name)] = value; }
    void Destroy() { MarkDestroyed(); }
    std::map<std::string, Color> colours;
};

class MaterialTweensTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order, and the current engine is fetched
    // once the runtime exists.
    engine::Runtime runtime;
    engine::TweenEngine& tweens = engine::TweenEngine::Current();
    FakeMaterial material;
};

TEST_F(MaterialTweensTest, ASecondFlashFadesFromItsOwnColourWhileTheFirstRunsOn) {
    material.SetColor("_EmissionColor", {1, 1, 0, 1});
    engine::tween::ColorProperty(material, "_EmissionColor", Color::Black(), 0.5f);
    tweens.Update(0.25f);
    EXPECT_EQ(material.GetColor("_EmissionColor"), (Color{0.25f, 0.25f, 0, 1}));  // out-quad at half time
    material.SetColor("_EmissionColor", {0, 1, 1, 1});
    engine::tween::ColorProperty(material, "_EmissionColor", Color::Black(), 0.5f);
    tweens.Update(0.125f);
    // Both run; the second, from (0, 1, 1), writes last: out-quad(0.25) = 0.4375.
    EXPECT_EQ(material.GetColor("_EmissionColor"), (Color{0, 0.5625f, 0.5625f, 1}));
    // Takes the second fade to its full 0.5 s; the first had only 0.125 s left, so both are gone.
    tweens.Update(0.375f);
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(material.colours.size(), 1u);
}

TEST_F(MaterialTweensTest, EndsSilentlyWhenTheMaterialIsDestroyed) {
    material.SetColor("_EmissionColor", {1, 1, 1, 1});
    engine::tween::ColorProperty(material, "_EmissionColor", Color::Black(), 0.5f);
    tweens.Update(0.25f);
    const Color midway = material.GetColor("_EmissionColor");
    // Only marks the object; the material's memory stays valid, so its colour can still be read
    // below.
    material.Destroy();
    tweens.Update(0.25f);
    EXPECT_EQ(material.GetColor("_EmissionColor"), midway);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
