// The stored forms of the scene's classes: their bytes pinned, a form cut anywhere refused by an
// object that differs from it in every field (its node's part included) and left as it was, a whole
// form stored back to its bytes, and a copy stored like its original minus what it does not copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Core_File.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_StoredPins.h"
#include "core/testing/Core_TracedForm.h"
#include "platform/PAL_FileSystem.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/Engine_Group.h"
#include "scene/Engine_Sprite.h"
#include "scene/Engine_Text.h"
#include "scene/tests/Scene_StoredBytes.h"
#include "scene/tests/Scene_TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
using ObjectHandle = Core::SmartPointer<Core::Object>;
using Engine::Node;
using Engine::NodePtr;
using namespace SceneTest;

Bytes Stored(Core::Object& object) { return CoreTesting::StoredForm(object); }

struct StoredCase {
    const char* name;
    // An object of the class whose stored fields all depend on `seed` (1 or 2), and none on another.
    std::function<ObjectHandle(int seed)> make;
    // What a copy of make(seed) stores like, when the class copies through its walk: make itself,
    // or an object without the fields the copy leaves.
    std::function<ObjectHandle(int seed)> copied;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

const std::vector<StoredCase>& Cases()
{
    static const auto node = [](int s) {
        NodePtr node(LUD_NEW Node());
        SeedNode(*node, s, "node");
        return ObjectHandle(node.Get());
    };
    static const auto group = [](int s) { return ObjectHandle(SeededGroup(s).Get()); };
    static const auto sprite = [](int s) { return ObjectHandle(SeededSprite(s).Get()); };
    static const auto text = [](int s) { return ObjectHandle(SeededText(s).Get()); };
    static const std::vector<StoredCase> cases = {
        {"Node", node, node},
        {"Group", group, group},
        // A copy leaves the two stored matrices to its constructor.
        {"TransformationGroup", [](int s) { return ObjectHandle(SeededTransformationGroup(s, true).Get()); },
         [](int s) { return ObjectHandle(SeededTransformationGroup(s, false).Get()); }},
        {"SpriteAnimation", [](int s) { return ObjectHandle(SeededAnimation(s, 1).Get()); }, nullptr},
        {"Sprite", sprite, sprite},
        {"Text", text, text},
    };
    return cases;
}

class StoredFormTest : public SceneTest::SceneFixture, public ::testing::WithParamInterface<StoredCase> {
protected:
    // A loaded text makes its font as a running game does, without a texture cache.
    StoredFormTest() { Engine::FontCache::SetFontMaker(&MakeFontWithoutContext); }
    ~StoredFormTest() override { Engine::FontCache::SetFontMaker(nullptr); }
};

TEST_P(StoredFormTest, ACutFormChangesNothingAndAWholeOneStoresBackToItsBytes)
{
    const ObjectHandle source = GetParam().make(1);
    const Bytes form = Stored(*source);
    const ObjectHandle target = GetParam().make(2);
    const Bytes before = Stored(*target);
    ASSERT_NE(form, before);
    for (size_t cut = 0; cut < form.size(); ++cut) {
        Core::MemoryFile in(form.data(), static_cast<int32_t>(cut));
        target->Load(in);
        EXPECT_TRUE(in.Failed()) << "cut at " << cut;
        ASSERT_EQ(Stored(*target), before) << "cut at " << cut << " of " << form.size();
    }
    // The objects the form names (a parent, children) belong to the stream: it outlives the check.
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    target->Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(Stored(*target), form);
}

// The length and 64-bit FNV-1a hash of each case's stored form of make(1), the program's folder
// written as "<exe>", as the save files and the fuzz seeds hold the class; its bytes are in
// stored_forms/.
const std::map<std::string, std::pair<size_t, uint64_t>> kStoredForms = {
    {"Node", {185, 0xdeac9f4436381fb3u}},
    {"Group", {586, 0xbafcf711b98ef9cau}},
    {"TransformationGroup", {876, 0x7ca3372c4d6122c3u}},
    {"SpriteAnimation", {100, 0xb476bf93438ab0d5u}},
    {"Sprite", {631, 0x7e88255f1a47cf6cu}},
    {"Text", {277, 0x54eb769bf13794c9u}},
};

TEST_P(StoredFormTest, StoredBytesStayAsTheyWere)
{
    const ObjectHandle object = GetParam().make(1);
    const CoreTesting::TracedForm form =
        SceneTest::WithTheProgramFolderNamed(CoreTesting::TraceStoredForm(*object, GetParam().name));
    ASSERT_EQ(kStoredForms.count(GetParam().name), 1u);
    const auto [size, hash] = kStoredForms.at(GetParam().name);
    EXPECT_TRUE(CoreTesting::StoredPins(LUD_STORED_FORMS).Hold(GetParam().name, form, size, hash));
}

// A copy takes every stored field of its original but those it leaves to its constructor.
using CopyTest = StoredFormTest;
TEST_P(CopyTest, ACopyStoresLikeItsOriginalMinusWhatItDoesNotCopy)
{
    const ObjectHandle original = GetParam().make(1);
    const ObjectHandle copy(original->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Stored(*copy), Stored(*GetParam().copied(1)));
}

std::vector<StoredCase> CopiedCases()
{
    std::vector<StoredCase> copied;
    for (const StoredCase& c : Cases())
        if (c.copied) copied.push_back(c);
    return copied;
}

std::string CaseName(const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Scene, StoredFormTest, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Scene, CopyTest, ::testing::ValuesIn(CopiedCases()), CaseName);

} // namespace
