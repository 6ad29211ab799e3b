#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace {

std::vector<uint8_t> Bytes(const Core::MemoryFile& file) {
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<uint8_t> kObjectRecord = Bytes({1, 6, 0, 0, 0, 'O', 'b', 'j', 'e', 'c', 't', 1, 0, 0, 0});

// A node that references up to two others: enough to show sharing by id.
class Node : public Core::Object {
    LUD_CLASS(Node)
public:
    Core::SmartPointer<Core::Object> left, right;
    int32_t value = 0;
    int saves = 0;
    void Save(Core::File& file) override {
        ++saves;
        file.WriteValue(value);
        file << left.Get() << right.Get();
    }
    void Load(Core::File& file) override {
        file.ReadValue(value);
        file >> left >> right;
    }
};
LUD_REGISTER_CLASS(Node, "Test::Node");

// Reads a reference into a temporary handle and drops it before reading its own value: a stored form
// that names the object being loaded must not destroy it mid-load.
class Dropper : public Core::Object {
    LUD_CLASS(Dropper)
public:
    int32_t value = 0;
    void Save(Core::File& file) override {
        file << this;
        file.WriteValue<int32_t>(5);
    }
    void Load(Core::File& file) override {
        {
            Core::SmartPointer<Core::Object> self;
            file >> self;
        }
        file.ReadValue(value);
    }
};
LUD_REGISTER_CLASS(Dropper, "Test::Dropper");

}  // namespace

TEST(ObjectStream, ObjectNamingItselfSurvivesItsOwnLoad) {
    Core::SmartPointer<Dropper> original(LUD_NEW Dropper);
    Core::MemoryFile out;
    out << original.Get();
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Dropper> read;
    in >> read;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value, 5);
    EXPECT_FALSE(in.Failed());
}

TEST(ObjectStream, NullReferenceIsOneZeroByte) {
    Core::MemoryFile file;
    file << static_cast<Core::Object*>(nullptr);
    EXPECT_EQ(Bytes(file), Bytes({0}));
}

TEST(ObjectStream, RepeatCarriesNoFields) {
    Core::SmartPointer<Node> node(LUD_NEW Node);
    Core::MemoryFile file;
    file << node.Get() << node.Get();
    EXPECT_EQ(node->saves, 1);

    Core::SmartPointer<Core::Object> object(LUD_NEW Core::Object);
    Core::MemoryFile plain;
    plain << object.Get() << object.Get();
    EXPECT_EQ(Bytes(plain), Concat(kObjectRecord, kObjectRecord));
}

TEST(ObjectStream, SharedObjectComesBackShared) {
    Core::SmartPointer<Node> shared(LUD_NEW Node), a(LUD_NEW Node), b(LUD_NEW Node), root(LUD_NEW Node);
    shared->value = 42;
    a->left = shared;
    b->right = shared;
    root->left = a;
    root->right = b;
    Core::MemoryFile out;
    out << root.Get();
    EXPECT_EQ(shared->saves, 1);

    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Node> read;
    in >> read;
    ASSERT_TRUE(read);
    EXPECT_FALSE(in.Failed());
    auto* readA = static_cast<Node*>(read->left.Get());
    auto* readB = static_cast<Node*>(read->right.Get());
    ASSERT_TRUE(readA && readB);
    EXPECT_EQ(readA->left.Get(), readB->right.Get());
    EXPECT_EQ(static_cast<Node*>(readA->left.Get())->value, 42);
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(ObjectStream, EmptyStringLeavesTheDestination) {
    Core::MemoryFile out;
    Core::WriteString(out, "");
    EXPECT_EQ(Bytes(out), Bytes({0, 0, 0, 0}));
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::String text("kept");
    EXPECT_TRUE(Core::ReadString(in, text));
    EXPECT_EQ(text, "kept");
}

TEST(ObjectStream, StringEndsAtItsFirstZeroByte) {
    Core::MemoryFile out;
    Core::WriteStdString(out, std::string("ab\0cd", 5));
    Core::MemoryFile in(out.GetData(), out.GetSize());
    std::string text;
    EXPECT_TRUE(Core::ReadStdString(in, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(in.Remaining(), 0);
}

// Streams that must fail cleanly: the file is marked failed, the destination stays empty and no read
// goes past the held bytes.
TEST(ObjectStream, MalformedStreamsFailCleanly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative string length", Bytes({1, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"length beyond the stream", Bytes({1, 100, 0, 0, 0, 'O', 'b'})},
        {"unknown class", Bytes({1, 3, 0, 0, 0, 'B', 'a', 'd', 1, 0, 0, 0})},
        {"wrong letter case", Bytes({1, 6, 0, 0, 0, 'o', 'b', 'j', 'e', 'c', 't', 1, 0, 0, 0})},
        {"truncated id", Bytes({1, 6, 0, 0, 0, 'O', 'b', 'j', 'e', 'c', 't', 1, 0})},
        {"truncated fields", Bytes({1, 10, 0, 0, 0, 'T', 'e', 's', 't', ':', ':', 'N', 'o', 'd', 'e', 1, 0, 0, 0, 7})},
        {"huge length", Bytes({1, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        Core::SmartPointer<Core::Object> object(file.ReadObject());
        EXPECT_TRUE(file.Failed()) << c.name;
        if (object) {
            EXPECT_STREQ(object->GetClassName(), "Test::Node") << c.name;  // half-read fields only
        }
        EXPECT_GE(file.Remaining(), 0) << c.name;
        // Once failed, nothing more is read as garbage.
        Core::SmartPointer<Core::Object> next(file.ReadObject());
        EXPECT_FALSE(next) << c.name;
    }
}

TEST(ObjectStream, DeepNestingIsRefused) {
    Core::MemoryFile file;
    // 300 nested nodes, each holding the next in its left slot.
    const std::string name = "Test::Node";
    for (int32_t i = 1; i <= 300; ++i) {
        file.WriteValue<uint8_t>(1);
        Core::WriteStdString(file, name);
        file.WriteValue(i);
        file.WriteValue<int32_t>(0);
    }
    Core::MemoryFile in(file.GetData(), file.GetSize());
    Core::SmartPointer<Core::Object> root(in.ReadObject());
    EXPECT_TRUE(in.Failed());
}

TEST(ObjectStream, ReadCountChecksWhatTheStreamHolds) {
    Core::MemoryFile out;
    out.WriteValue<int32_t>(3);
    out.WriteValue<int32_t>(1);
    out.WriteValue<int32_t>(2);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    int32_t count = -1;
    EXPECT_FALSE(in.ReadCount(count, 100, 4));  // 3 values of 4 bytes, only 8 bytes left
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(in.Failed());
}

TEST(DiskFile, RoundTripAndModes) {
    std::string path = ::testing::TempDir() + "core_diskfile.bin";
    {
        Core::DiskFile out(path.c_str(), 1);
        ASSERT_FALSE(out.Fail());
        out.WriteValue<int32_t>(1234);
        Core::WriteString(out, "hello");
    }
    {
        Core::DiskFile in(path.c_str(), 0);
        ASSERT_FALSE(in.Fail());
        int32_t value = 0;
        Core::String text;
        EXPECT_TRUE(in.ReadValue(value));
        EXPECT_TRUE(Core::ReadString(in, text));
        EXPECT_EQ(value, 1234);
        EXPECT_EQ(text, "hello");
        int32_t beyond = 77;
        EXPECT_FALSE(in.ReadValue(beyond));
        EXPECT_EQ(beyond, 77);
        EXPECT_TRUE(in.Fail());
    }
    Core::DiskFile wrongMode(path.c_str(), 2);
    EXPECT_FALSE(wrongMode.IsOpen());
    EXPECT_TRUE(wrongMode.Fail());
    Core::DiskFile missing((path + ".missing").c_str(), 0);
    EXPECT_TRUE(missing.Fail());
    EXPECT_EQ(missing.ReadObject(), nullptr);
    std::remove(path.c_str());
}

TEST(DiskFile, BackslashPathsReachTheFileSystem) {
    std::string dir = ::testing::TempDir();
    std::string enginePath = dir + "core_backslash.bin";
    for (char& c : enginePath)
        if (c == '/') c = '\\';
    {
        Core::DiskFile out(enginePath.c_str(), 1);
        ASSERT_FALSE(out.Fail());
        out.WriteValue<uint8_t>(9);
    }
    std::FILE* f = std::fopen((dir + "core_backslash.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::remove((dir + "core_backslash.bin").c_str());
}
