// The helpers that stored-form tests pin and compare forms with: the folder naming, which names a
// folder only where a path is stored, what wrote each byte of a form, and the failure of a pin.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_StoredPins.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "core/testing/Core_TracedForm.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Form(const std::vector<std::string>& strings, const Bytes& between = {}) {
    Core::MemoryFile out;
    for (const std::string& text : strings) {
        if (!between.empty()) out.Write(between.data(), static_cast<int32_t>(between.size()));
        Core::WriteStdString(out, text);
    }
    return CoreTesting::BytesOf(out);
}

TEST(FolderNamed, NamesTheFolderOnlyWhereAStoredPathBeginsWithIt) {
    const std::string folder = "/run/bin";
    const struct {
        const char* what;
        Bytes stored;
        Bytes named;  // empty: the naming must refuse the form
    } cases[] = {
        {"paths in the folder and the folder itself", Form({"/run/bin\\Resources\\a.png", "x", "/run/bin"}, {7}),
         Form({"<exe>\\Resources\\a.png", "x", "<exe>"}, {7})},
        {"a path in a folder whose name goes on", Form({"/run/binaries/a.png"}), {}},
        {"a folder named inside a string", Form({"file:///run/bin/a.png"}), {}},
        {"the folder twice in one path", Form({"/run/bin/a;/run/bin/b"}), {}},
        // A length that covers more than the form holds after it: no stored string.
        {"a length past the form", Bytes{0x40, 0, 0, 0, '/', 'r', 'u', 'n', '/', 'b', 'i', 'n', '/'}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.named.empty()) {
            EXPECT_THROW(CoreTesting::NameFolder(c.stored, folder, "<exe>"), std::logic_error);
            continue;
        }
        EXPECT_EQ(CoreTesting::WithFolderNamed(c.stored, folder, "<exe>"), c.named);
    }
    // Each byte of the stored form maps to its own in the named one; a renamed folder's to its name.
    const Bytes stored = Form({"ab", "/run/bin/c", "de"});
    const CoreTesting::FolderNamed named = CoreTesting::NameFolder(stored, folder, "<exe>");
    const size_t second = 4 + 2, third = second + 4 + 10;
    EXPECT_EQ(named.Named(second + 2), second + 2) << "the path's length";
    EXPECT_EQ(named.Named(second + 4 + 3), second + 4) << "inside the folder";
    EXPECT_EQ(named.Named(second + 4 + 8), second + 4 + 5) << "the separator after it";
    EXPECT_EQ(named.Named(third + 5), third + 5 - 3) << "the next string";
}

// A stored class with a field that holds another stored object, and one written by hand.
struct Inner {
    int16_t a = 0;
    float b = 0.0f;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.a) && walk(o.b);
    }
};

class Leaf : public Core::Object {
    LUD_CLASS(Leaf)
public:
    double value = 0.0;
    void Save(Core::File& file) override {
        Core::FieldWriter<Core::BasicCodec> writer(file);
        writer(value);
    }
};
LUD_REGISTER_CLASS(Leaf, "Test::StoredBytes::Leaf");

struct LeafCodec : Core::BasicCodec, Core::ObjectCodec<Core::OtherClass::kFailsTheStream> {
    using BasicCodec::Write;
    using ObjectCodec::Write;
};

struct Outer {
    int32_t first = 0;
    Inner inner;
    std::vector<Inner> steps;
    Core::SmartPointer<Leaf> leaf;
    int32_t byHand = 0;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.first) && walk(o.inner) && walk(Core::CountedList(o.steps, 4)) && walk(o.leaf);
    }
    void Save(Core::File& file) const {
        {
            Core::FieldWriter<LeafCodec> writer(file);
            WalkStored(*this, writer);
        }
        file.WriteValue(byHand);
    }
};

TEST(TracedForm, NamesTheObjectWalkAndFieldThatWroteEachByte) {
    Outer outer;
    outer.steps = {{}, {}};
    outer.leaf = LUD_NEW Leaf();
    const CoreTesting::TracedForm form = CoreTesting::TraceStoredForm(outer, "Outer");
    // first 4, inner 2 + 4, steps 4 + 2 * 6, leaf: presence 1, class name 4 + 23, id 4, value 8; by hand 4.
    ASSERT_EQ(form.bytes.size(), 4u + 6 + 16 + 1 + 27 + 4 + 8 + 4);
    const struct {
        size_t at;
        const char* where;
    } cases[] = {
        {0, "Outer > walk 1 > field 0 (int) (bytes 0 to 3)"},
        {5, "Outer > walk 1 > field 1 (short) (bytes 4 to 5)"},
        {9, "Outer > walk 1 > field 2 (float) (bytes 6 to 9)"},
        {10, "Outer > walk 1 > field 3 (std::"},
        {23, "> element 1 > field 1 (float) (bytes 22 to 25)"},
        {26, "Outer > walk 1 > field 4 (Core::SmartPointer<(anonymous namespace)::Leaf>) > a Test::StoredBytes::Leaf "
             "(bytes 26 to 65)"},
        {60, "> a Test::StoredBytes::Leaf > walk 1 > field 0 (double) (bytes 58 to 65)"},
        {67, "Outer (bytes 0 to 69)"},
        {75, "past the end of Outer (bytes 0 to 69)"},
    };
    for (const auto& c : cases) EXPECT_NE(form.Where(c.at).find(c.where), std::string::npos) << form.Where(c.at);
}

// A pin that fails says which byte differs and what wrote it; one whose hex file is not the form the
// table pins fails whatever the form.
TEST(StoredPins, AFailedPinNamesTheByteAndTheFieldItDiffersIn) {
    const CoreTesting::TemporaryFolder folder("lud_pins");
    const CoreTesting::StoredPins pins(folder.Path());
    Outer outer;
    outer.leaf = LUD_NEW Leaf();
    const CoreTesting::TracedForm pinned = CoreTesting::TraceStoredForm(outer, "Outer");
    const uint64_t hash = CoreTesting::Fnv1a(pinned.bytes);
    EXPECT_FALSE(pins.Hold("Outer", pinned, pinned.bytes.size(), hash)) << "no hex file";
    std::ofstream(folder.File("Outer.hex")) << CoreTesting::HexLines(pinned.bytes, "Outer");
    EXPECT_TRUE(pins.Hold("Outer", pinned, pinned.bytes.size(), hash));
    EXPECT_FALSE(pins.Hold("Outer", pinned, pinned.bytes.size(), hash + 1)) << "a hex file of another form";

    outer.inner.b = 2.0f;
    const ::testing::AssertionResult changed =
        pins.Hold("Outer", CoreTesting::TraceStoredForm(outer, "Outer"), pinned.bytes.size(), hash);
    EXPECT_FALSE(changed);
    EXPECT_NE(std::string(changed.message()).find("from byte 9 (pinned 00, stored 40), in Outer > walk 1 > field 2 "
                                                  "(float) (bytes 6 to 9)"),
              std::string::npos)
        << changed.message();
}

}  // namespace
