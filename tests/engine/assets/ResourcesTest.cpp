/*
 * Checks that loading a folder of data assets picks files by type, subtypes included, and returns
 * them ordered by file name. The test points the asset database at the fixture folder, loads one
 * folder through three asset types and compares names, field values and identity.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using assets_test::Settings;
using assets_test::SpecialSettings;

template <class T>
std::vector<std::string> Names(const std::vector<Ref<T>>& assets) {
    std::vector<std::string> names;
    names.reserve(assets.size());
    for (const auto& asset : assets)
        names.push_back(asset->Name());
    return names;
}

TEST(Resources, LoadAllFindsATypeAndItsSubtypesInFileNameOrder) {
    Runtime runtime;
    // The root must be set before the first LoadAll, whose folder name is relative to it.
    AssetDatabase::Current().SetRoot(SCREW_FIXTURES_DIR "/assets");

    const auto settings = Resources::LoadAll<Settings>("Settings");
    EXPECT_EQ(Names(settings), (std::vector<std::string>{"a-plain", "b-special", "d-defaults"}));
    EXPECT_EQ(settings[0]->Level, 1);
    EXPECT_EQ(settings[1]->Level, 3);
    EXPECT_EQ(settings[2]->Level, 0) << "a field the file leaves out keeps its default";
    EXPECT_EQ(settings[1].As<SpecialSettings>()->Extra, "x");

    EXPECT_EQ(Names(Resources::LoadAll<SpecialSettings>("Settings")),
              (std::vector<std::string>{"b-special"}));
    // c-other appears here but not among the Settings, so its type lies outside that branch.
    EXPECT_EQ(Names(Resources::LoadAll<DataAsset>("Settings")),
              (std::vector<std::string>{"a-plain", "b-special", "c-other", "d-defaults"}));
    EXPECT_EQ(Resources::LoadAll<Settings>("Settings")[1], settings[1]) << "assets are loaded once";
    EXPECT_TRUE(Resources::LoadAll<Settings>("Missing").empty());
}

}  // namespace
}  // namespace engine
