#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "core/testing/Core_StoredForm.h"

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
    return CoreTesting::BytesOf(out);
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

// An object with a number, for the fields that refer to objects.
class Tagged : public Core::Object {
    LUD_CLASS(Tagged)
public:
    int32_t number = 0;
    void Save(Core::File& file) override { file.WriteValue(number); }
    void Load(Core::File& file) override { file.ReadValue(number); }
};
LUD_REGISTER_CLASS(Tagged, "Test::StoredFields::Tagged");

Core::SmartPointer<Tagged> MakeTagged(int32_t number) {
    Core::SmartPointer<Tagged> tagged(LUD_NEW Tagged());
    tagged->number = number;
    return tagged;
}

// A list of plain values, a list of objects and a reference to one more, walked with bounds of its
// own per list.
struct Holder {
    std::vector<int16_t> values;
    std::vector<Core::SmartPointer<Tagged>> list;
    Tagged* one = nullptr;
    int32_t serial = 0;

    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(Core::CountedList(o.values, 4, 2)) && walk(Core::CountedList(o.list, 8)) && walk(o.one) &&
               walk(Core::NotCopied(o.serial));
    }
};

template <Core::OtherClass kOther>
struct HolderCodec : Core::BasicCodec, Core::ObjectCodec<kOther> {
    using BasicCodec::Read;
    using BasicCodec::Write;
    using Core::ObjectCodec<kOther>::Read;
    using Core::ObjectCodec<kOther>::Write;
};
using LenientCodec = HolderCodec<Core::OtherClass::kReadsAsNone>;
using StrictCodec = HolderCodec<Core::OtherClass::kFailsTheStream>;

// The holder's stored form, but for the objects of its list, which the test names one by one.
std::vector<uint8_t> HolderForm(const std::vector<int16_t>& values, const std::vector<Core::Object*>& list,
                                Core::Object* one) {
    Core::MemoryFile out;
    out.WriteValue<int32_t>(static_cast<int32_t>(values.size()));
    for (int16_t value : values) out.WriteValue(value);
    out.WriteValue<int32_t>(static_cast<int32_t>(list.size()));
    for (Core::Object* object : list) out.WriteObject(object);
    out.WriteObject(one);
    out.WriteValue<int32_t>(77);
    return CoreTesting::BytesOf(out);
}

template <class Codec>
bool LoadHolder(Core::File& in, Holder& holder) {
    Core::FieldStager<Codec> staged(in);
    if (!Holder::WalkStored(holder, staged)) return false;
    staged.Commit();
    return true;
}

TEST(StoredFields, ListsAndReferencesStoreAndReadBackWithoutTheirNulls) {
    Holder source;
    source.values = {3, -4};
    source.list = {MakeTagged(1), Core::SmartPointer<Tagged>(), MakeTagged(2)};
    source.one = source.list[2].Get();
    source.serial = 5;
    Core::MemoryFile out;
    Core::FieldWriter<StrictCodec> writer(out);
    Holder::WalkStored(static_cast<const Holder&>(source), writer);
    // The null of the list is stored and left out on reading; the shared object comes back shared.
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Holder read;
    Core::FieldStager<StrictCodec> staged(in);
    ASSERT_TRUE(Holder::WalkStored(read, staged));
    EXPECT_TRUE(read.list.empty()) << "nothing is written before Commit";
    staged.Commit();
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(read.values, (std::vector<int16_t>{3, -4}));
    ASSERT_EQ(read.list.size(), 2u);
    EXPECT_EQ(read.list[0]->number, 1);
    EXPECT_EQ(read.list[1]->number, 2);
    EXPECT_EQ(read.one, read.list[1].Get());
    EXPECT_EQ(read.serial, 5);
}

TEST(StoredFields, CountsOutsideTheirBoundsAndObjectsOfAnotherClassAreRefusedOrReadAsNone) {
    const Core::SmartPointer<Tagged> tagged = MakeTagged(6);
    const Core::SmartPointer<Core::Object> other(LUD_NEW Core::Object());
    const struct {
        const char* what;
        std::vector<int16_t> values;
        std::vector<Core::Object*> list;
        Core::Object* one;
        bool lenientTakes, strictTakes;
        size_t lenientList;
    } cases[] = {
        {"within the bounds", {1, 2, 3, 4}, {tagged.Get()}, tagged.Get(), true, true, 1},
        {"more values than the bound", {1, 2, 3, 4, 5}, {}, nullptr, false, false, 0},
        {"an object of another class in the list", {}, {tagged.Get(), other.Get()}, nullptr, true, false, 1},
        {"an object of another class in the reference", {}, {}, other.Get(), true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> form = HolderForm(c.values, c.list, c.one);
        for (const bool strict : {false, true}) {
            Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
            Holder holder;
            holder.values = {9};
            holder.serial = 1;
            const bool took = strict ? LoadHolder<StrictCodec>(in, holder) : LoadHolder<LenientCodec>(in, holder);
            EXPECT_EQ(took, strict ? c.strictTakes : c.lenientTakes) << strict;
            EXPECT_EQ(in.Failed(), !took) << strict;
            if (!took) {
                EXPECT_EQ(holder.values, std::vector<int16_t>{9}) << strict;
                EXPECT_EQ(holder.serial, 1) << strict;
                continue;
            }
            EXPECT_EQ(holder.values, c.values) << strict;
            EXPECT_EQ(holder.list.size(), c.lenientList) << strict;
            EXPECT_EQ(holder.one, c.one == tagged.Get() ? holder.list[0].Get() : nullptr) << strict;
        }
    }
    // A count the rest of the stream cannot hold at the least bytes of an element.
    std::vector<uint8_t> form = HolderForm({1, 2}, {}, nullptr);
    form.resize(4 + 2 * 2 - 1);
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    Holder holder;
    EXPECT_FALSE(LoadHolder<StrictCodec>(in, holder));
    EXPECT_EQ(in.Remaining(), 3) << "the count is refused before any element is read";
}

// A fixed array, a list a copy takes and one it leaves to the constructor.
struct Arrays {
    int32_t corners[3] = {};
    std::vector<int32_t> kept;
    std::vector<int32_t> own;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Core::WalkEach(walk, o.corners) && walk(Core::CountedList(o.kept, 8)) &&
               walk(Core::NotCopied(Core::CountedList(o.own, 8)));
    }
};

TEST(StoredFields, ACopyTakesCountedListsAndFixedArraysButNoUncopiedList) {
    const Arrays source{{1, 2, 3}, {4, 5}, {6}};
    Arrays target{{0, 0, 0}, {}, {7, 8}};
    Core::FieldCopier copy;
    Arrays::WalkStored(source, copy.From());
    Core::FieldCopier::Targets into = copy.Into();
    Arrays::WalkStored(target, into);
    EXPECT_EQ(target.corners[2], 3);
    EXPECT_EQ(target.kept, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(target.own, (std::vector<int32_t>{7, 8}));

    Core::MemoryFile out;
    Core::FieldWriter<Core::BasicCodec> writer(out);
    Arrays::WalkStored(source, writer);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Arrays read;
    Core::FieldStager<Core::BasicCodec> staged(in);
    ASSERT_TRUE(Arrays::WalkStored(read, staged));
    staged.Commit();
    EXPECT_EQ(read.corners[0], 1);
    EXPECT_EQ(read.own, std::vector<int32_t>{6});
    EXPECT_EQ(in.Remaining(), 0);
}

// A struct of two fields with a walk of its own, as a field and as the elements of a list.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.x) && walk(o.y);
    }
};
struct Path {
    Point start;
    std::vector<Point> steps;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.start) && walk(Core::CountedList(o.steps, 8, 8));
    }
};

TEST(StoredFields, AStructWithAWalkOfItsOwnIsWalkedAsItsFieldsAsAFieldAndInAList) {
    const Path source{{1, 2}, {{3, 4}, {5, 6}}};
    Core::MemoryFile out;
    Core::FieldWriter<Core::BasicCodec> writer(out);
    Path::WalkStored(source, writer);
    ASSERT_EQ(out.GetSize(), 8 + 4 + 2 * 8);
    int32_t stored[7];
    std::memcpy(stored, out.GetData(), sizeof stored);
    EXPECT_EQ(stored[1], 2);
    EXPECT_EQ(stored[2], 2) << "the count of the steps";
    EXPECT_EQ(stored[6], 6);

    Core::MemoryFile in(out.GetData(), out.GetSize());
    Path read;
    Core::FieldStager<Core::BasicCodec> staged(in);
    ASSERT_TRUE(Path::WalkStored(read, staged));
    EXPECT_EQ(staged[read.start.y], 2) << "each field of the struct is staged";
    staged.Commit();
    EXPECT_EQ(read.start.x, 1);
    ASSERT_EQ(read.steps.size(), 2u);
    EXPECT_EQ(read.steps[1].x, 5);
    EXPECT_EQ(read.steps[1].y, 6);
    for (int32_t length = 0; length < out.GetSize(); ++length) {
        Core::MemoryFile cut(out.GetData(), length);
        Path kept{{9, 9}, {{9, 9}}};
        Core::FieldStager<Core::BasicCodec> partly(cut);
        EXPECT_FALSE(Path::WalkStored(kept, partly)) << length;
        EXPECT_EQ(kept.start.x, 9) << length;
        EXPECT_EQ(kept.steps.size(), 1u) << length;
    }

    Path copied;
    Core::FieldCopier copy;
    Path::WalkStored(source, copy.From());
    Core::FieldCopier::Targets into = copy.Into();
    Path::WalkStored(copied, into);
    EXPECT_EQ(copied.start.y, 2);
    ASSERT_EQ(copied.steps.size(), 2u);
    EXPECT_EQ(copied.steps[0].x, 3);
}

// A count and an index that readers rely on to lie in their ranges, between two plain fields.
struct Ranged {
    int32_t before = 0;
    int32_t count = 0;  // 0 to 4
    int16_t index = 0;  // -1 to 9
    int32_t after = 0;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.before) && walk(Core::Within(o.count, 0, 4)) && walk(Core::Within(o.index, int16_t{-1}, int16_t{9})) &&
               walk(o.after);
    }
};

std::vector<uint8_t> RangedForm(int32_t count, int16_t index) {
    Core::MemoryFile out;
    out.WriteValue<int32_t>(7);
    out.WriteValue(count);
    out.WriteValue(index);
    out.WriteValue<int32_t>(8);
    return CoreTesting::BytesOf(out);
}

// A value walked Within its range is taken at either end of it and refused one past either end,
// with the object as it was; the writer and a copy take it as the field it is.
TEST(StoredFields, AValueWithinItsRangeIsTakenAtEachEndAndRefusedOnePast) {
    const struct {
        int32_t count;
        int16_t index;
        bool taken;
    } cases[] = {
        {0, -1, true}, {4, 9, true}, {2, 0, true}, {-1, 0, false}, {5, 0, false}, {2, -2, false}, {2, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << ", " << c.index);
        const std::vector<uint8_t> form = RangedForm(c.count, c.index);
        Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
        Ranged read{1, 1, 1, 1};
        EXPECT_EQ(Core::LoadFields<Core::BasicCodec>(in, read), c.taken);
        EXPECT_EQ(in.Failed(), !c.taken);
        EXPECT_EQ(read.before, c.taken ? 7 : 1);
        EXPECT_EQ(read.count, c.taken ? c.count : 1);
        EXPECT_EQ(read.index, c.taken ? c.index : 1);
        EXPECT_EQ(read.after, c.taken ? 8 : 1);
    }
    const Ranged source{3, 4, 9, 5};
    Core::MemoryFile out;
    Core::SaveFields<Core::BasicCodec>(out, source);
    const std::vector<uint8_t> stored = CoreTesting::BytesOf(out);
    Core::MemoryFile expected;
    expected.WriteValue<int32_t>(3);
    expected.WriteValue<int32_t>(4);
    expected.WriteValue<int16_t>(9);
    expected.WriteValue<int32_t>(5);
    EXPECT_EQ(stored, CoreTesting::BytesOf(expected));
    Ranged copied;
    Core::CopyWalkedFields(source, copied, [](auto& o, auto& walk) { return Ranged::WalkStored(o, walk); });
    EXPECT_EQ(copied.before, 3);
    EXPECT_EQ(copied.count, 4);
    EXPECT_EQ(copied.index, 9);
    EXPECT_EQ(copied.after, 5);
}


// Walks whose target side is not the source side: a fault of a walk's code, which a copy must stop
// at, naming the class and the field, rather than copy the bytes of one type into another field.
// The fields: a count, a weight and a name, as the source walks them.
template <class Self>
constexpr bool kIsSource = std::is_const_v<Self>;

// The target walks its name where the source walked its weight.
class Miswalked : public Core::Object {
    LUD_CLASS(Miswalked)
public:
    int32_t count = 0;
    float weight = 0.0f;
    Core::String name;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        if constexpr (kIsSource<Self>) return walk(o.count) && walk(o.weight) && walk(o.name);
        return walk(o.count) && walk(o.name) && walk(o.weight);
    }
};
LUD_REGISTER_CLASS(Miswalked, "Test::StoredFields::Miswalked");

// The target walks one field more, after an uncopied one (counted in the walk all the same).
struct WalksPastTheSource {
    int32_t count = 0;
    int32_t serial = 0;
    float weight = 0.0f;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.count) && walk(Core::NotCopied(o.serial)) && (kIsSource<Self> || walk(o.weight));
    }
};

// The target's walk stops before the source's last list.
struct StopsShort {
    int32_t count = 0;
    std::vector<int16_t> values;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.count) && (!kIsSource<Self> || walk(Core::CountedList(o.values, 4)));
    }
};

template <class T>
void CopyOne() {
    const T source;
    T target;
    Core::CopyWalkedFields(source, target, [](auto& o, auto& walk) { return T::WalkStored(o, walk); });
}

TEST(StoredFieldsDeathTest, ACopyWhoseTwoWalksDifferStopsNamingTheClassAndTheField) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        void (*copy)();
        std::string message;
    } cases[] = {
        {"a slot of another type", CopyOne<Miswalked>,
         "Core::FieldCopier: copying .*Miswalked \\(of a Test::StoredFields::Miswalked\\), field 1 \\(Core::String\\) "
         "was given slot 1, filled by the source's field 1 \\(float\\)"},
        {"a slot past the source's", CopyOne<WalksPastTheSource>,
         "Core::FieldCopier: copying .*WalksPastTheSource, field 2 \\(float\\) has no slot: the source's walk "
         "filled 1 slot"},
        {"a slot left", CopyOne<StopsShort>,
         "Core::FieldCopier: copying .*StopsShort, the target's walk took 1 of the source's 2 slots and ended before "
         "the source's field 1 \\(std::.*vector<short"},
    };
    for (const auto& c : cases) EXPECT_DEATH(c.copy(), c.message) << c.what;
}

}  // namespace
