/*
 * Checks an on-screen keyboard, its keys and the pickups that release them. A click on a key
 * publishes its letter through the keyboard, and the keys respond by changing their pressed state
 * and colour and by a short punch of their scale. The keyboard's KeyType decides whether other
 * letters are released or kept. A pickup touched by a body releases the keys of its letter, then
 * shrinks and is destroyed. State condenses the whole row into one string, and Settle lets running
 * punches finish first.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MyAssets/UISystem/Keyboard/KeyButton.h"
#include "MyAssets/UISystem/Keyboard/KeyObject.h"
#include "MyAssets/UISystem/Keyboard/Keyboard.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/HitShape2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "src/MyAssets/UISystem/UIKitStage.h"
#include "support/MathExpect.h"

namespace {

using engine::KeyCode;

const engine::Color kPressed{1, 0, 0, 1};
const engine::Color kReleased{1, 1, 1, 1};

// Private serialized fields, set the way a scene file does.
void SetFields(engine::Component& component, engine::FieldMap fields) {
    auto loader = engine::FieldVisitor::Loader(fields);
    // Reaches private fields because the component itself offers them to the visitor; their names
    // in the map must match those it uses.
    component.VisitFields(loader);
}

// Keys in a row, 100 apart, labelled as given; the keyboard made first.
class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() { keyboard = &engine::CreateObject("Keyboard").AddComponent<Keyboard>(); }

    KeyButton& Key(const std::string& label) {
        // Taken before the key is added to the list, so keys stand at x 0, 100, 200 in the order
        // made.
        const float x = 100.0f * static_cast<float>(keys.size());
        engine::SceneObject& object = stage.Element("Key" + label, {x, 0}, {90, 90});
        object.AddComponent<engine::Image>();
        // The label is a child of the key's object and is in place before the KeyButton is added,
        // which reads its letter from there.
        stage.Element("Label", {0, 0}, {90, 90}, &object.GetTransform())
            .AddComponent<engine::TextLabel>()
            .SetText(label);
        KeyButton& key = object.AddComponent<KeyButton>();
        SetFields(key, {{"_onPressed", engine::FieldCodec<engine::Color>::Save(kPressed)},
                        {"_onReleased", engine::FieldCodec<engine::Color>::Save(kReleased)}});
        keys.push_back(&key);
        return key;
    }

    void Click(int index) {
        // 45 is half of the key's 90, so the tap hits the middle: index 1 is tapped at (145, 45).
        stage.Tap({100.0f * static_cast<float>(index) + 45, 45});
        stage.runtime.StepFrames(3, 0.01f);  // a third into the punch
    }

    // Which keys are pressed, and which are punching now ("A" pressed, "a" released; "*" punching).
    std::string State() const {
        std::string s;
        for (const KeyButton* key : keys) {
            const std::string letter = key->GetComponentInChildren<engine::TextLabel>()->Text();
            s += key->IsPressed.Value() ? letter : std::string(1, char(std::tolower(letter[0])));
            // A scale more than 0.001 away from 1 means that the punch is still running.
            if (std::abs(key->GetTransform().LocalScale().x - 1) > 1e-3f)
                s += "*";
        }
        return s;
    }

    // 0.3 s is enough for a punch to end, so a star seen after a later click comes from that
    // click.
    void Settle() { stage.runtime.StepFrames(30, 0.01f); }

    tests::UIKitStage stage;
    Keyboard* keyboard = nullptr;
    std::vector<KeyButton*> keys;
};

TEST_F(KeyboardTest, LabelsGiveKeyCodes) {
    struct Case {
        const char* Label;
        KeyCode Code;
    };
    // Only a single capital letter yields a code here; lower case, digits, signs, longer and empty
    // labels give None.
    const Case cases[] = {{"A", KeyCode::A},   {"Z", KeyCode::Z},    {"AB", KeyCode::None},
                          {"", KeyCode::None}, {"a", KeyCode::None}, {"?", KeyCode::None},
                          {"0", KeyCode::None}};
    for (const Case& c : cases)
        EXPECT_EQ(Key(c.Label).GetKeyCode(), c.Code) << '"' << c.Label << '"';
}

TEST_F(KeyboardTest, ResetOtherPressesTheClickedLetterAndReleasesTheRest) {
    Key("A");
    Key("B");
    Key("C");
    stage.runtime.StepFrames(3, 0.01f);
    EXPECT_EQ(State(), "a*b*c*") << "every key punches once at creation";
    Settle();
    Click(1);
    EXPECT_EQ(State(), "aB*c");
    Settle();
    Click(0);
    EXPECT_EQ(State(), "A*b*c");
    Settle();
    Click(0);
    // No star either: the key that is already pressed does not even punch again.
    EXPECT_EQ(State(), "Abc") << "a click on the pressed key changes nothing";
}

TEST_F(KeyboardTest, PressedOtherKeepsKeysUntilAPickupOfTheirLetterIsTouched) {
    keyboard->KeyType = KeyType::PressedOther;
    Key("A");
    Key("B");
    Key("A");
    Settle();
    // Only the first A is clicked; the third key is pressed along with it because it has the same
    // letter.
    Click(0);
    Settle();
    Click(1);
    Settle();
    EXPECT_EQ(State(), "ABA") << "keys of the same letter are pressed together";

    // A pickup of A, and a kinematic body that moves into it.
    engine::SceneObject& pickup = engine::CreateObject("Pickup A");
    pickup.GetTransform().SetPosition({0, 0, 0});
    engine::SceneObject& model = engine::CreateObject("Model");
    model.GetTransform().SetParent(&pickup.GetTransform());
    pickup.AddComponent<engine::BoxHitShape2D>().IsTrigger = true;
    // The key code is given by its name as a string, and the linked model is the object that the
    // pickup turns.
    SetFields(pickup.AddComponent<KeyObject>(),
              {{"_keyCode", std::string("A")}, {"_keyObject", engine::ObjectLink{&model}}});
    engine::SceneObject& player = engine::CreateObject("Player");
    // Far enough from the pickup at the origin that the trigger stays untouched during the turning
    // check.
    player.GetTransform().SetPosition({-3, 0, 0});
    player.AddComponent<engine::CircleHitShape2D>();
    player.AddComponent<engine::RigidBody2D>().IsKinematic = true;
    stage.runtime.StepFrames(50, 0.01f);
    // 50 frames of 0.01 s turn the model by 90 degrees, a rate of 180 degrees per second.
    EXPECT_NEAR(model.GetTransform().EulerAngles().y, 90, 1) << "a quarter turn in 0.5 s";

    engine::LogCapture log;
    player.GetTransform().SetPosition({0, 0, 0});
    stage.runtime.StepFrames(3, 0.01f);
    // Both A keys are released and punch, while B stays pressed and still.
    EXPECT_EQ(State(), "a*Ba*");
    tests::ExpectNear(keys[0]->GetComponent<engine::Image>()->Color(), kReleased);
    tests::ExpectNear(keys[1]->GetComponent<engine::Image>()->Color(), kPressed);
    stage.runtime.StepFrames(8, 0.01f);
    EXPECT_LT(pickup.GetTransform().LocalScale().x, 0.5f);
    // The reference turns false once the object is destroyed; pickup itself must not be used after
    // that.
    const engine::Ref<engine::SceneObject> alive(pickup);
    stage.runtime.StepFrames(12, 0.01f);
    EXPECT_FALSE(alive) << "destroyed once shrunk";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(KeyboardTest, APickupWhoseLetterIsNotPressedStillShrinksAway) {
    Key("A");
    engine::SceneObject& pickup = engine::CreateObject("Pickup Z");
    pickup.AddComponent<engine::BoxHitShape2D>().IsTrigger = true;
    // Here the pickup links to itself as the turning object.
    SetFields(pickup.AddComponent<KeyObject>(),
              {{"_keyCode", std::string("Z")}, {"_keyObject", engine::ObjectLink{&pickup}}});
    // Made at the default position like the pickup, so the two overlap from the first physics
    // step.
    engine::SceneObject& player = engine::CreateObject("Player");
    player.AddComponent<engine::CircleHitShape2D>();
    player.AddComponent<engine::RigidBody2D>().IsKinematic = true;
    const engine::Ref<engine::SceneObject> alive(pickup);
    stage.runtime.StepFrames(30, 0.01f);
    // The shrinking does not depend on finding a pressed key of the pickup's letter.
    EXPECT_FALSE(alive);
    EXPECT_EQ(State(), "a");
}

TEST_F(KeyboardTest, LabelsOtherThanOneCharacterPublishNothing) {
    Key("AB");
    Key("");
    Key("A");
    int pushes = 0;
    keyboard->OnKeyClicked.Subscribe([&](const KeyCode&) { ++pushes; });
    Click(0);
    // The empty label counts as not being one character, just like AB; neither click reaches the
    // subscriber.
    Click(1);
    EXPECT_EQ(pushes, 0);
    Click(2);
    EXPECT_EQ(pushes, 1);
}

TEST_F(KeyboardTest, ADestroyedKeyStopsListeningToItsKeyboard) {
    Key("A");
    KeyButton& b = Key("B");
    Settle();
    engine::Destroy(b.Owner());
    stage.runtime.Step(0.01f);
    // The step has released B, so its pointer is removed before State reads the list.
    keys.pop_back();
    engine::LogCapture log;
    // The click is published through the keyboard that B also listened to; an empty error log
    // shows that nothing tried to reach the destroyed key.
    Click(0);
    EXPECT_EQ(State(), "A*");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(KeyboardTest, SwitchingToResetOtherLeavesOnlyTheNextClickedLetter) {
    keyboard->KeyType = KeyType::PressedOther;
    Key("A");
    Key("B");
    Key("C");
    Settle();
    Click(0);
    Settle();
    Click(1);
    Settle();
    EXPECT_EQ(State(), "ABc");
    keyboard->KeyType = KeyType::ResetOther;
    // Both letters kept under the earlier mode are released by this one click, not only the last
    // one pressed.
    Click(2);
    Settle();
    EXPECT_EQ(State(), "abC");
}

}  // namespace
