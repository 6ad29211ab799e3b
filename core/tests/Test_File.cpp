#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_TemporaryFolder.h"

namespace {

using CoreTesting::BytesOf;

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
    EXPECT_EQ(BytesOf(file), Bytes({0}));
}

TEST(ObjectStream, RepeatCarriesNoFields) {
    Core::SmartPointer<Node> node(LUD_NEW Node);
    Core::MemoryFile file;
    file << node.Get() << node.Get();
    EXPECT_EQ(node->saves, 1);

    Core::SmartPointer<Core::Object> object(LUD_NEW Core::Object);
    Core::MemoryFile plain;
    plain << object.Get() << object.Get();
    EXPECT_EQ(BytesOf(plain), Concat(kObjectRecord, kObjectRecord));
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
    EXPECT_EQ(BytesOf(out), Bytes({0, 0, 0, 0}));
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

namespace {

// A stream of an int32 length followed by `held` bytes of text.
Core::MemoryFile LengthAndBytes(int32_t length, std::size_t held) {
    Core::MemoryFile out;
    out.WriteValue(length);
    const std::string bytes(held, 'a');
    out.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return Core::MemoryFile(out.GetData(), out.GetSize());
}

// The longest string the stream form takes.
constexpr int32_t kLongestString = 64 * 1024 * 1024;

}  // namespace

// A string as long as what the stream holds, or as the longest the form takes, is read; one byte more
// is refused by that limit alone (the stream holds the byte), the destination kept and nothing read.
TEST(ObjectStream, AStringUpToEachLimitIsReadAndOneBytePastIsRefused) {
    const struct {
        const char* what;
        int32_t length;
        std::size_t held;
        bool read;
    } cases[] = {
        {"empty", 0, 3, true},
        {"as long as the stream", 5, 5, true},
        {"a byte longer than the stream", 6, 5, false},
        {"negative", -1, 5, false},
        {"the longest", kLongestString, kLongestString, true},
        {"a byte longer than the longest, in the stream", kLongestString + 1, kLongestString + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Core::MemoryFile in = LengthAndBytes(c.length, c.held);
        std::string text = "kept";
        EXPECT_EQ(Core::ReadStdString(in, text), c.read);
        EXPECT_EQ(in.Failed(), !c.read);
        if (c.read && c.length > 0) {
            EXPECT_EQ(text.size(), static_cast<std::size_t>(c.length));
            EXPECT_EQ(in.Remaining(), static_cast<int64_t>(c.held) - c.length);
        } else {
            EXPECT_EQ(text, "kept");
            EXPECT_EQ(in.Remaining(), static_cast<int64_t>(c.held));
        }
    }
}

// A count is taken from 0 to its maximum when the stream holds its elements; past the maximum it is
// refused although the stream holds them, and a count whose elements the stream holds but for a
// byte is refused below its maximum.
TEST(ObjectStream, ACountIsTakenUpToItsMaximumAndWhatTheStreamHolds) {
    const struct {
        const char* what;
        int32_t count;
        int32_t maximum;
        std::size_t held;  // bytes after the count
        bool taken;
    } cases[] = {
        {"none", 0, 10, 0, true},
        {"the maximum", 10, 10, 40, true},
        {"one past the maximum", 11, 10, 44, false},
        {"negative", -1, 10, 40, false},
        {"all the stream holds", 3, 100, 12, true},
        {"a byte more than the stream holds", 3, 100, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Core::MemoryFile out;
        out.WriteValue(c.count);
        const std::vector<uint8_t> elements(c.held, 7);
        out.Write(elements.data(), static_cast<int32_t>(elements.size()));
        Core::MemoryFile in(out.GetData(), out.GetSize());
        int32_t count = -7;
        EXPECT_EQ(in.ReadCount(count, c.maximum, 4), c.taken);
        EXPECT_EQ(count, c.taken ? c.count : -7);
        EXPECT_EQ(in.Failed(), !c.taken);
    }
}

// Objects nested as deep as the stream follows are read whole; one level deeper fails the stream,
// although every byte of it is there.
TEST(ObjectStream, NestingAsDeepAsTheStreamFollowsIsReadAndOneDeeperIsRefused) {
    for (const int depth : {Core::File::kMaximumObjectDepth, Core::File::kMaximumObjectDepth + 1}) {
        SCOPED_TRACE(depth);
        Core::SmartPointer<Node> root(LUD_NEW Node);
        Node* last = root.Get();
        for (int level = 2; level <= depth; ++level) {
            Node* next = LUD_NEW Node;
            next->value = level;
            last->left = next;
            last = next;
        }
        Core::MemoryFile out;
        out << root.Get();
        Core::MemoryFile in(out.GetData(), out.GetSize());
        Core::SmartPointer<Node> read;
        in >> read;
        const bool whole = depth <= Core::File::kMaximumObjectDepth;
        EXPECT_EQ(in.Failed(), !whole);
        if (whole) {
            const Node* deepest = read.Get();
            while (deepest && deepest->left) deepest = static_cast<const Node*>(deepest->left.Get());
            ASSERT_TRUE(deepest);
            EXPECT_EQ(deepest->value, depth);
            EXPECT_EQ(in.Remaining(), 0);
        }
    }
}

TEST(DiskFile, RoundTripAndModes) {
    const CoreTesting::TemporaryFolder folder("core-diskfile");
    const std::string path = folder.File("diskfile.bin");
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
}

TEST(DiskFile, BackslashPathsReachTheFileSystem) {
    const CoreTesting::TemporaryFolder folder("core-backslash");
    const std::string dir = folder.Path().string() + "/";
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
}

namespace {

// A folder of the test's own, removed afterwards, and the names in it.
struct Folder : CoreTesting::TemporaryFolder {
    Folder() : CoreTesting::TemporaryFolder("core-replacing") {}
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path())) names.push_back(entry.path().filename());
        return names;
    }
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

// A new file gets the bits the process's file mask leaves of 0666, and the mask is left as it was.
TEST(ReplacingFileTest, ANewFileTakesTheFileMask) {
    Folder folder;
    const mode_t before = umask(022);
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{027}, mode_t{0}}) {
        umask(mask);
        const std::string path = folder.File(("mask" + std::to_string(mask)).c_str());
        Core::ReplacingFile file(path);
        ASSERT_TRUE(file.Write("x", 1));
        ASSERT_TRUE(file.Commit());
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask) << std::oct << mask;
        EXPECT_EQ(umask(mask), mask);
    }
    umask(before);
}

// The mask is read without setting it, not even for a moment in which a file another thread makes
// would get the wrong one: in a child process that umask() ends (a seccomp filter), a new file is
// still written.
TEST(ReplacingFileTest, TheFileMaskIsReadWithoutSettingIt) {
    Folder folder;
    const std::string path = folder.File("new");
    constexpr int kNoFilter = 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_umask, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit(kNoFilter);
        Core::ReplacingFile file(path);
        _exit(file.Write("x", 1) && file.Commit() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFilter) GTEST_SKIP() << "no seccomp filter can be set here";
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status) << " (SIGSYS: umask was called)";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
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
// form named its temporary files so too; those cannot be told from the user's and are kept), and so
// are those named like a temporary file with five or seven letters after the mark.
TEST(ReplacingFileTest, AWriteClearsAKilledWritersLeftoverAndNoFileOfTheUser) {
    for (const bool disk : {false, true}) {
        SCOPED_TRACE(disk ? "a DiskFile" : "a ReplacingFile");
        Folder folder;
        const std::string path = folder.File("NAME");
        const std::string marked = std::string(disk ? "." : "") + "NAME" + Core::kTemporaryMark;
        const std::vector<std::string> users = {"NAME.backup", "NAME.old123", ".NAME.abcdef", marked + "abcde",
                                                marked + "abcdefg"};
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

// A read of all a stream has left is taken; one of a byte more is refused, leaves the destination as
// it was and fails every later read.
TEST(FileStreams, AReadOfWhatIsLeftIsTakenAndOneByteMoreIsRefused) {
    Folder folder;
    const std::string path = folder.File("eight");
    WriteAll(path, "01234567");
    const std::vector<uint8_t> bytes = {'0', '1', '2', '3', '4', '5', '6', '7'};
    for (const bool disk : {false, true}) {
        for (const int32_t rest : {5, 6}) {
            SCOPED_TRACE(std::string(disk ? "a DiskFile" : "a MemoryFile") + ", reading " + std::to_string(rest));
            std::unique_ptr<Core::File> file;
            if (disk) file = std::make_unique<Core::DiskFile>(path.c_str(), Core::DiskFile::kRead);
            else file = std::make_unique<Core::MemoryFile>(bytes.data(), static_cast<int32_t>(bytes.size()));
            char head[3];
            ASSERT_TRUE(file->Read(head, 3));
            std::string tail(6, '-');
            const bool taken = rest <= 5;
            EXPECT_EQ(file->Read(tail.data(), rest), taken);
            EXPECT_EQ(tail, taken ? std::string("34567-") : std::string(6, '-'));
            EXPECT_EQ(file->Failed(), !taken);
            EXPECT_EQ(file->Remaining(), taken ? 0 : 5);
            char more = 'x';
            EXPECT_FALSE(file->Read(&more, 1));
            EXPECT_EQ(more, 'x');
        }
    }
}

// A chain of links is followed as far as the system follows one (40 links); at one link more the
// path reached then is taken as it is, and a loop of links ends there too.
TEST(ReplacingFileTest, FollowsAsManyLinksAsTheSystemAndTakesThePathReachedThenAsItIs) {
    const struct {
        const char* what;
        int links;  // link1 -> link2 -> ... -> linkN -> file; 0: a loop of two links
        std::string target;
        bool opens;  // what the system does with the chain
    } cases[] = {
        {"forty links", 40, "file", true},
        {"forty-one links", 41, "link41", false},
        {"a loop", 0, "link1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        WriteAll(folder.File("file"), "the file");
        const auto link = [&](int n) { return "link" + std::to_string(n); };
        if (c.links == 0) {
            ASSERT_EQ(symlink("link2", folder.File("link1").c_str()), 0);
            ASSERT_EQ(symlink("link1", folder.File("link2").c_str()), 0);
        }
        for (int n = 1; n <= c.links; ++n) {
            const std::string to = n == c.links ? std::string("file") : link(n + 1);
            ASSERT_EQ(symlink(to.c_str(), folder.File(link(n).c_str()).c_str()), 0);
        }
        const std::string start = folder.File("link1");
        EXPECT_EQ(Core::FinalTarget(start), folder.File(c.target.c_str()));
        EXPECT_EQ(ReadAll(start) == "the file", c.opens) << "the system's own limit";
    }
}

namespace {

std::size_t g_largestOffer = 0;

// Takes at most a thousand of the bytes it is given, and notes the most it was given at once.
ssize_t WriteAThousandAtMost(int fd, const void* data, std::size_t size) {
    g_largestOffer = std::max(g_largestOffer, size);
    return write(fd, data, std::min<std::size_t>(size, 1000));
}

}  // namespace

// Bytes are held until the buffer's 64 KiB are full and go out in writes of at most that, however
// they are handed in, and arrive whole through a system call that takes only part of what it is given.

TEST(ReplacingFileTest, BytesGoOutInWritesOfTheBufferAndArriveWhole) {
    constexpr std::size_t kBuffer = 64 * 1024;
    for (const std::size_t total : {kBuffer - 1, kBuffer, kBuffer + 1, 3 * kBuffer + 1}) {
        for (const std::size_t piece : {total, std::size_t{4097}}) {
            SCOPED_TRACE(std::to_string(total) + " bytes in pieces of " + std::to_string(piece));
            Folder folder;
            std::string bytes(total, '\0');
            for (std::size_t i = 0; i < total; ++i) bytes[i] = static_cast<char>('a' + i % 23);
            g_largestOffer = 0;
            Core::ReplacingFile file(folder.File("file"), "", &WriteAThousandAtMost);
            for (std::size_t at = 0; at < total; at += piece) ASSERT_TRUE(file.Write(bytes.data() + at, std::min(piece, total - at)));
            ASSERT_TRUE(file.Commit()) << file.GetError();
            EXPECT_EQ(ReadAll(folder.File("file")), bytes);
            EXPECT_EQ(g_largestOffer, std::min(total, kBuffer));
        }
    }
}

namespace {

int g_writeError = 0;

// Takes none of the bytes: fails with g_writeError, or, when that is 0, writes nothing and says nothing.
ssize_t RefusingWrite(int, const void*, std::size_t) {
    if (g_writeError == 0) return 0;
    errno = g_writeError;
    return -1;
}

}  // namespace

// A write the system refuses fails the commit with the reason in words, and the target stays.
TEST(ReplacingFileTest, AWriteTheSystemRefusesSaysWhyAndLeavesTheTarget) {
    const struct {
        int error;
        std::string why;
    } cases[] = {
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk quota is used up"},
        {EFBIG, "the file is larger than this process may write"},
        {EIO, std::strerror(EIO)},
        {0, "the disk is full"},  // a write that takes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Folder folder;
        const std::string path = folder.File("file");
        WriteAll(path, "old");
        g_writeError = c.error;
        Core::ReplacingFile file(path, "", &RefusingWrite);
        ASSERT_TRUE(file.Write("new", 3)) << "held in the buffer";
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.GetError(), "cannot write " + path + ": " + c.why);
        EXPECT_EQ(ReadAll(path), "old");
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"file"});
    }
}
