// The stored forms of the GUI's classes: their bytes pinned, a form cut anywhere refused by an object
// that differs from it in every field (its control's part included) and left as it was, a whole form
// stored back to its bytes, and a copy stored like its original.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Core_File.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_StoredPins.h"
#include "core/testing/Core_TracedForm.h"
#include "gui/tests/Gui_SeededObjects.h"
#include "gui/tests/Gui_TestSupport.h"
#include "scene/tests/Scene_StoredBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;
using GuiTest::Held;

// A seeded object of a stored class: an object of the stream, or the graphic element or the HUD, which
// are none. There is one HUD: the HUD of seed 2 is the HUD of seed 1 seeded anew.
struct Seeded {
    Core::SmartPointer<Core::Object> object;
    std::shared_ptr<GUI::GraphicElement> element;
    GUI::HUD* hud = nullptr;
    Held held;

    void Save(Core::File& file) {
        if (object) object->Save(file);
        if (element) element->Save(file);
        if (hud) hud->Save(file);
    }
    void Load(Core::File& file) {
        if (object) object->Load(file);
        if (element) element->Load(file);
        if (hud) hud->Load(file);
    }
    Bytes Stored() {
        Core::MemoryFile out;
        Save(out);
        return CoreTesting::BytesOf(out);
    }
    CoreTesting::TracedForm Traced(const std::string& name) { return CoreTesting::TraceStoredForm(*this, name); }
};

struct StoredCase {
    const char* name;
    std::function<void(Seeded& into, int seed)> make;
    // A copy of the seeded object, for a class that copies through its walk.
    std::function<void(Seeded& copy, Seeded& original)> copy;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

template <class Make>
std::function<void(Seeded&, int)> Object(Make make) {
    return [make](Seeded& into, int seed) { into.object = make(seed, into.held); };
}

const std::vector<StoredCase>& Cases() {
    static const std::vector<StoredCase> cases = {
        {"GuiImage", Object([](int s, Held&) { return Core::SmartPointer<Core::Object>(GuiTest::SeededImage(s).Get()); }), nullptr},
        {"Cursor", Object([](int s, Held&) { return Core::SmartPointer<Core::Object>(GuiTest::SeededCursor(s).Get()); }), nullptr},
        {"CursorManager",
         Object([](int s, Held&) { return Core::SmartPointer<Core::Object>(GuiTest::SeededCursorManager(s).Get()); }), nullptr},
        {"Control", Object([](int s, Held& h) { return Core::SmartPointer<Core::Object>(GuiTest::SeededControl(s, h).Get()); }), nullptr},
        {"Button", Object([](int s, Held& h) { return Core::SmartPointer<Core::Object>(GuiTest::SeededButton(s, h).Get()); }), nullptr},
        {"RadioButton",
         Object([](int s, Held& h) { return Core::SmartPointer<Core::Object>(GuiTest::SeededRadioButton(s, h).Get()); }), nullptr},
        {"Form", Object([](int s, Held& h) { return Core::SmartPointer<Core::Object>(GuiTest::SeededForm(s, h).Get()); }), nullptr},
        // The HUD's pen: the HUD takes a stored one's settings through its walk.
        {"GraphicElement",
         [](Seeded& into, int seed) {
             into.element = std::make_shared<GUI::GraphicElement>();
             GuiTest::SeedGraphicElement(*into.element, seed);
         },
         [](Seeded& copy, Seeded& original) {
             copy.element = std::make_shared<GUI::GraphicElement>();
             copy.element->TakeStoredSettings(*original.element);
         }},
        {"HUD",
         [](Seeded& into, int seed) {
             into.hud = GUI::HUD::Get();
             GuiTest::SeedHud(*into.hud, seed, into.held);
         },
         nullptr},
    };
    return cases;
}

class StoredFormTest : public GuiTest::GuiFixture, public ::testing::WithParamInterface<StoredCase> {
protected:
    Seeded Make(int seed) {
        Seeded seeded;
        GetParam().make(seeded, seed);
        return seeded;
    }
    GuiTest::SeedSkins skins;
};

// Every length of a short form; of a long one (a control's, whose every object read builds textures)
// about a hundred through the body, then every length of its last 64 bytes.
size_t NextCut(size_t cut, size_t size) {
    const size_t stride = size < 512 ? 1 : size / 100;
    return cut + (cut + 64 >= size ? 1 : stride);
}

TEST_P(StoredFormTest, ACutFormChangesNothingAndAWholeOneStoresBackToItsBytes) {
    const Bytes form = Make(1).Stored();
    Seeded target = Make(2);
    const Bytes before = target.Stored();
    ASSERT_NE(form, before);
    for (size_t cut = 0; cut < form.size(); cut = NextCut(cut, form.size())) {
        Core::MemoryFile in(form.data(), static_cast<int32_t>(cut));
        target.Load(in);
        EXPECT_TRUE(in.Failed()) << "cut at " << cut;
        ASSERT_EQ(target.Stored(), before) << "cut at " << cut << " of " << form.size();
    }
    // The objects the form names by plain pointers (a parent) belong to the stream: it outlives the
    // check.
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    target.Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(target.Stored(), form);
}

// The length and 64-bit FNV-1a hash of each case's stored form of seed 1, the program's folder
// written as "<exe>", as the save files hold the class; its bytes are in stored_forms/.
const std::map<std::string, std::pair<size_t, uint64_t>> kStoredForms = {
    {"GuiImage", {730, 0x3b5cc9f24728428cu}},
    {"Cursor", {45, 0xf2cf457857f55f9eu}},
    {"CursorManager", {65, 0x42d615356bbd3d2eu}},
    {"Control", {2065, 0xd128c20a828534fau}},
    {"Button", {2841, 0xc09c6c62a6347299u}},
    {"RadioButton", {2818, 0xbe083442fbe6d5cau}},
    {"Form", {6311, 0xc18b4f2d82e1c4cdu}},
    {"GraphicElement", {95, 0x87f6bcda5f91309eu}},
    {"HUD", {25893, 0x9222c30170968b76u}},
};

TEST_P(StoredFormTest, StoredBytesStayAsTheyWere) {
    const CoreTesting::TracedForm form = SceneTest::WithTheProgramFolderNamed(Make(1).Traced(GetParam().name));
    ASSERT_EQ(kStoredForms.count(GetParam().name), 1u);
    const auto [size, hash] = kStoredForms.at(GetParam().name);
    EXPECT_TRUE(CoreTesting::StoredPins(LUD_STORED_FORMS).Hold(GetParam().name, form, size, hash));
}

// A copy takes every stored field of its original.
using CopyTest = StoredFormTest;
TEST_P(CopyTest, ACopyStoresLikeItsOriginal) {
    Seeded original = Make(1);
    Seeded copy;
    GetParam().copy(copy, original);
    EXPECT_EQ(copy.Stored(), original.Stored());
}

std::vector<StoredCase> CopiedCases() {
    std::vector<StoredCase> copied;
    for (const StoredCase& c : Cases())
        if (c.copy) copied.push_back(c);
    return copied;
}

std::string CaseName(const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Gui, StoredFormTest, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Gui, CopyTest, ::testing::ValuesIn(CopiedCases()), CaseName);

}  // namespace
