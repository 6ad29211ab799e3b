#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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
        Core::DiskFile out(path.c_str(), Core::DiskFile::kWrite);
        ASSERT_FALSE(out.Fail());
        out.WriteValue<int32_t>(1234);
        Core::WriteString(out, "hello");
    }
    {
        Core::DiskFile in(path.c_str(), Core::DiskFile::kRead);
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
    Core::DiskFile missing((path + ".missing").c_str(), Core::DiskFile::kRead);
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
        Core::DiskFile out(enginePath.c_str(), Core::DiskFile::kWrite);
        ASSERT_FALSE(out.Fail());
        out.WriteValue<uint8_t>(9);
    }
    std::FILE* f = std::fopen((dir + "core_backslash.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::remove((dir + "core_backslash.bin").c_str());
}

namespace {

// A folder of the test's own, removed afterwards.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "core-replacing-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const char* name) const { return path + "/" + name; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
        return names;
    }
    std::string path;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A save of a megabyte and more: many small writes, as a game's stored form makes them.
void WriteLargeSave(Core::File& file, int megabytes) {
    for (int32_t i = 0; i < megabytes * (1 << 18); ++i) file.WriteValue<int32_t>(i);
}

// A write through either of the engine's writers: a plain ReplacingFile, or a DiskFile (whose
// temporary files are hidden).
class OpenWrite {
public:
    OpenWrite(const std::string& path, bool disk) {
        if (disk) m_disk = std::make_unique<Core::DiskFile>(path.c_str(), Core::DiskFile::kWrite);
        else m_plain = std::make_unique<Core::ReplacingFile>(path);
    }
    bool Write(const std::string& bytes) {
        return m_disk ? m_disk->Write(bytes.data(), static_cast<int32_t>(bytes.size()))
                      : m_plain->Write(bytes.data(), bytes.size());
    }
    bool Commit() { return m_disk ? m_disk->Close() : m_plain->Commit(); }
    std::string Error() const { return m_disk ? m_disk->GetError() : m_plain->GetError(); }

private:
    std::unique_ptr<Core::DiskFile> m_disk;
    std::unique_ptr<Core::ReplacingFile> m_plain;
};

// A writer of path killed half-way: its temporary file stays, and no one holds it any more.
void KillAWriterHalfWay(const std::string& path, bool disk) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        OpenWrite file(path, disk);
        const char byte = file.Write("half a file") ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process; its exit status, or -1 when it did not exit by itself.
template <class Body>
int InChild(Body body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A write beyond what the process may write (as a full disk would refuse it; the limit binds the
// superuser too) fails the stream: the previous file stays byte for byte and the temporary goes.
TEST(DiskFileWrite, AFailedWriteLeavesThePreviousFileAndNoOther) {
    Folder folder;
    const std::string path = folder.File("slot");
    WriteAll(path, "the previous save");
    const int status = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
        if (!file.IsOpen()) return 3;
        WriteLargeSave(file, 1);
        if (!file.Fail()) return 4;
        if (file.Close()) return 5;
        return file.GetError().find("larger than this process may write") != std::string::npos ? 0 : 6;
    });
    EXPECT_EQ(status, 0) << "2 setrlimit, 3 not open, 4 no failed write, 5 Close succeeded, 6 the reason";
    EXPECT_EQ(ReadAll(path), "the previous save");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"slot"});
}

// A writer killed half-way through leaves the previous file as it was and its hidden temporary file,
// which the next write of that name removes.
TEST(DiskFileWrite, AKillDuringALargeWriteLeavesThePreviousFile) {
    Folder folder;
    const std::string path = folder.File("slot");
    WriteAll(path, "the previous save");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
        WriteLargeSave(file, 4);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) WriteLargeSave(file, 1);
    }
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadAll(path), "the previous save");
    for (const std::string& name : folder.Entries())
        EXPECT_TRUE(name == "slot" || name.rfind(".slot.", 0) == 0) << name;

    {
        Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
        file.WriteValue<int32_t>(7);
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadAll(path), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"slot"}) << "the killed write's temporary file is gone";
}

// A link at the path stays a link and its target gets the bytes; the target's permission bits stay.
TEST(ReplacingFileTest, WritesThroughALinkAndKeepsThePermissionBits) {
    Folder folder;
    std::filesystem::create_directory(folder.File("elsewhere"));
    const std::string target = folder.File("elsewhere/file");
    const std::string link = folder.File("link");
    WriteAll(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    ASSERT_EQ(symlink("elsewhere/file", link.c_str()), 0);
    Core::ReplacingFile file(link);
    EXPECT_EQ(file.GetTarget(), target);
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    // A link to a file not there yet makes it.
    ASSERT_EQ(symlink("elsewhere/later", folder.File("dangling").c_str()), 0);
    Core::ReplacingFile later(folder.File("dangling"));
    ASSERT_TRUE(later.Write("x", 1));
    ASSERT_TRUE(later.Commit());
    EXPECT_EQ(ReadAll(folder.File("elsewhere/later")), "x");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("dangling")));
}

// A write never committed leaves the target as it was.
TEST(ReplacingFileTest, AWriteGivenUpLeavesTheTarget) {
    Folder folder;
    const std::string path = folder.File("file");
    WriteAll(path, "old");
    {
        Core::ReplacingFile file(path);
        ASSERT_TRUE(file.Write("new", 3));
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"file"});
}

// A write clears the temporary file of a writer that was killed, and nothing of the user's beside it:
// files named like the target, a dot and six letters or digits are the user's (a writer of an older
// form named its temporary files so too; those cannot be told from the user's and are kept).
TEST(ReplacingFileTest, AWriteClearsAKilledWritersLeftoverAndNoFileOfTheUser) {
    for (const bool disk : {false, true}) {
        SCOPED_TRACE(disk ? "a DiskFile" : "a ReplacingFile");
        Folder folder;
        const std::string path = folder.File("NAME");
        const std::vector<std::string> users = {"NAME.backup", "NAME.old123", ".NAME.abcdef"};
        for (const std::string& name : users) WriteAll(folder.File(name.c_str()), "the user's " + name);
        KillAWriterHalfWay(path, disk);
        std::vector<std::string> leftovers;
        for (const std::string& name : folder.Entries())
            if (std::find(users.begin(), users.end(), name) == users.end()) leftovers.push_back(name);
        ASSERT_EQ(leftovers.size(), 1u);
        EXPECT_EQ(leftovers[0].rfind(std::string(disk ? "." : "") + "NAME" + Core::kTemporaryMark, 0), 0u)
            << leftovers[0];

        OpenWrite file(path, disk);
        ASSERT_TRUE(file.Write("the new file"));
        ASSERT_TRUE(file.Commit()) << file.Error();
        std::vector<std::string> expected = users;
        expected.push_back("NAME");
        EXPECT_EQ(Sorted(folder.Entries()), Sorted(expected)) << "the leftover is gone";
        for (const std::string& name : users) EXPECT_EQ(ReadAll(folder.File(name.c_str())), "the user's " + name);
        EXPECT_EQ(ReadAll(path), "the new file");
    }
}

// Two writers of one name at once (two instances of a program saving the same file): neither's
// clean-up takes the temporary file the other is still writing, and each puts a whole file in place.
TEST(ReplacingFileTest, TwoWritersOfOneNameEachPutAWholeFileInPlace) {
    Folder folder;
    const std::string path = folder.File("NAME");
    {
        Core::ReplacingFile first(path);
        ASSERT_TRUE(first.Write("first", 5));
        Core::ReplacingFile second(path);
        ASSERT_TRUE(second.Write("second", 6));
        EXPECT_TRUE(first.Commit()) << first.GetError();
        EXPECT_EQ(ReadAll(path), "first");
        EXPECT_TRUE(second.Commit()) << second.GetError();
        EXPECT_EQ(ReadAll(path), "second");
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"NAME"});

    // Processes saving over and over at the same time, each file its own letter and length and long
    // enough to take several writes.
    constexpr int kWriters = 4;
    constexpr int kSaves = 25;
    constexpr std::size_t kBytes = 200 * 1024;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        if (child == 0) {
            const std::string bytes(kBytes + static_cast<std::size_t>(writer), static_cast<char>('a' + writer));
            int failed = 0;
            for (int save = 0; save < kSaves; ++save) {
                Core::ReplacingFile file(path);
                if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) ++failed;
            }
            _exit(failed);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
    }
    const std::string last = ReadAll(path);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last, std::string(kBytes + static_cast<std::size_t>(last[0] - 'a'), last[0])) << "one writer's file, whole";
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"NAME"});
}
