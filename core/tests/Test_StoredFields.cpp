#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_StoredFields.h"

namespace {

// A class with a stored form of four fields of three kinds.
struct Record {
    int32_t count = 0;
    float weight = 0.0f;
    bool on = false;
    Core::String name;

    template <class Walker>
    bool WalkStored(Walker& walk) {
        return walk(count) && walk(weight) && walk(on) && walk(name);
    }
};

std::vector<uint8_t> Stored(Record record) {
    Core::MemoryFile out;
    Core::FieldWriter<Core::BasicCodec> writer(out);
    record.WalkStored(writer);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

TEST(StoredFields, WriterAndStagerWalkTheSameBytes) {
    const std::vector<uint8_t> out = Stored({7, 2.5f, true, "seven"});
    // The scalars at their own width, the string as its length and bytes.
    EXPECT_EQ(out.size(), 4u + 4 + 1 + 4 + 5);
    Core::MemoryFile in(out.data(), static_cast<int32_t>(out.size()));
    Record read;
    Core::FieldStager<Core::BasicCodec> staged(in);
    ASSERT_TRUE(read.WalkStored(staged));
    EXPECT_EQ(read.count, 0) << "nothing is written before Commit";
    staged.Commit();
    EXPECT_EQ(read.count, 7);
    EXPECT_EQ(read.weight, 2.5f);
    EXPECT_TRUE(read.on);
    EXPECT_EQ(read.name, Core::String("seven"));
}

TEST(StoredFields, AStreamCutAnywhereStopsTheWalkAndStagesNothingIntoTheFields) {
    const std::vector<uint8_t> out = Stored({7, 2.5f, true, "seven"});
    for (int32_t length = 0; length < static_cast<int32_t>(out.size()); ++length) {
        Core::MemoryFile in(out.data(), length);
        Record read{1, 1.0f, false, "kept"};
        Core::FieldStager<Core::BasicCodec> staged(in);
        EXPECT_FALSE(read.WalkStored(staged)) << length;
        EXPECT_TRUE(in.Failed()) << length;
        EXPECT_EQ(read.count, 1) << length;
        EXPECT_EQ(read.name, Core::String("kept")) << length;
    }
}

TEST(StoredFields, AStagedValueCanBeCheckedAndAmendedBeforeCommit) {
    const std::vector<uint8_t> out = Stored({7, 2.5f, true, "seven"});
    Core::MemoryFile in(out.data(), static_cast<int32_t>(out.size()));
    Record read;
    Core::FieldStager<Core::BasicCodec> staged(in);
    ASSERT_TRUE(read.WalkStored(staged));
    EXPECT_EQ(staged[read.count], 7);
    staged[read.name] = "amended";
    staged.Commit();
    EXPECT_EQ(read.name, Core::String("amended"));
    EXPECT_EQ(read.count, 7);
}

// A stored form whose second field a copy leaves to the constructor, walked by a static template so
// that a const object walks it too.
struct Numbered {
    int32_t number = 0;
    int32_t serial = 0;  // stored, never copied
    Core::String label;

    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.number) && walk(Core::NotCopied(o.serial)) && walk(o.label);
    }
};

TEST(StoredFields, ACopyTakesEveryWalkedFieldButTheUncopiedOnesWhichStoreAsTheFieldsThemselves) {
    const Numbered source{4, 99, "four"};
    Numbered target{0, 12, "none"};
    Core::FieldCopier copy;
    Numbered::WalkStored(source, copy.From());
    Core::FieldCopier::Targets into = copy.Into();
    Numbered::WalkStored(target, into);
    EXPECT_EQ(target.number, 4);
    EXPECT_EQ(target.serial, 12);
    EXPECT_EQ(target.label, Core::String("four"));

    Core::MemoryFile out;
    Core::FieldWriter<Core::BasicCodec> writer(out);
    Numbered::WalkStored(source, writer);
    EXPECT_EQ(out.GetSize(), 4 + 4 + 4 + 4);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Numbered read;
    Core::FieldStager<Core::BasicCodec> staged(in);
    ASSERT_TRUE(Numbered::WalkStored(read, staged));
    EXPECT_EQ(staged[read.serial], 99);
    staged.Commit();
    EXPECT_EQ(read.serial, 99);
    EXPECT_EQ(read.label, Core::String("four"));
}

}  // namespace
