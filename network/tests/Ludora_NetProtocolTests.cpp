// Builders and readers of every message payload, the per-type rules, player records and the network
// file: pure, no socket is opened.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "network/Ludora_LudPlayer.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Ludora_NetworkFile.h"
#include "network/tests/Network_TestSupport.h"
#include "network/tests/Network_TestWorld.h"

namespace NetTest {

// A networked object whose creation record may hold another of its kind: a byte 1 and the object,
// or a byte 0.
class NestingNetObject : public Ludora::NetObject {
    LUD_CLASS(NestingNetObject)
public:
    void NetworkSave(Core::File&) override {}
    void NetworkLoad(Core::File& file) override {
        uint8_t nests = 0;
        if (file.ReadValue(nests) && nests) inner = file.ReadObject();
    }
    void NetworkSyncSend(Core::File&) override {}
    void NetworkSyncReceive(Core::File&) override {}
    NetObject* CloneNetObject() const override { return LUD_NEW NestingNetObject(); }
    int32_t GetNetworkLayerIndex() const override { return 0; }
    bool IsDestroyed() const override { return false; }
    void QueueNetworkRemoval() override {}
    void RemoveFromLayer() override {}

    Core::Object* inner = nullptr;
};
LUD_REGISTER_CLASS(NestingNetObject, "NestingNetObject");

}  // namespace NetTest

namespace {

using namespace Ludora::NetProtocol;
using Network::Address;

uint32_t Size(const Bytes& bytes) { return static_cast<uint32_t>(bytes.size()); }

TEST(PlayerRecord, IsIdHostFlagSocketAddressAndTheNameWithItsZero) {
    Core::SmartPointer<Ludora::LudPlayer> ann(LUD_NEW Ludora::LudPlayer("Ann", false, true, Address("10.1.2.3", 4000)));
    ann->SetID(7);
    const Bytes record = BuildPlayerRecord(ann->GetRecord());
    const Bytes expected = {7, 0, 0, 0, 1, 0x02, 0x00, 0x0F, 0xA0, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'n', 'n', 0};
    EXPECT_EQ(record, expected);
    PlayerRecord read;
    ASSERT_TRUE(ParsePlayerRecord(record.data(), Size(record), read));
    Core::SmartPointer<Ludora::LudPlayer> reader(LUD_NEW Ludora::LudPlayer("", true, false, Address()));
    reader->SetFromRecord(read);
    EXPECT_EQ(reader->GetID(), 7);
    EXPECT_TRUE(reader->IsHost());
    EXPECT_EQ(reader->GetName(), "Ann");
    EXPECT_TRUE(reader->GetAddress().SameEndpoint(Address("10.1.2.3", 4000)));
    EXPECT_EQ(reader->GetAddress().GetText(), "10.1.2.3");
    EXPECT_TRUE(reader->IsLocal()) << "the reader's own flags stay";
    EXPECT_FALSE(ParsePlayerRecord(record.data(), Size(record) - 1, read)) << "the name must end inside";
    EXPECT_FALSE(ParsePlayerRecord(record.data(), 21, read));
}

TEST(MessagePayloads, EveryBuilderIsReadBackByItsReader) {
    PlayerRecord player;
    player.id = 0;
    player.address = Address("127.0.0.1", 5000);
    player.name = "Joiner";
    JoinRequest join;
    const Bytes joinBytes = BuildJoinRequest("pw", player);
    ASSERT_EQ(joinBytes.size(), 2 + 6 + 23u) << "password length + name length + 23";
    ASSERT_TRUE(ParseJoinRequest(joinBytes.data(), Size(joinBytes), join));
    EXPECT_EQ(std::string(join.password.begin(), join.password.end()), "pw");
    EXPECT_EQ(join.player.name, "Joiner");
    const Bytes emptyPassword = BuildJoinRequest("", player);
    ASSERT_TRUE(ParseJoinRequest(emptyPassword.data(), Size(emptyPassword), join));
    EXPECT_TRUE(join.password.empty());

    int32_t value = 0, second = 0;
    const Bytes reply = BuildInt32(-2);
    ASSERT_TRUE(ParseInt32(reply.data(), Size(reply), value));
    EXPECT_EQ(value, -2);
    const Bytes pair = BuildIdPair(3, 9);
    ASSERT_TRUE(ParseIdPair(pair.data(), Size(pair), value, second));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(second, 9);

    GroupCreate group;
    group.ownerId = 2;
    group.groupId = 5;
    group.name = "team";
    group.members = {1, 2};
    const Bytes groupBytes = BuildGroupCreate(group);
    EXPECT_EQ(groupBytes.size(), 9 + 4 + 8u) << "name length + 9 + 4 per member";
    GroupCreate readGroup;
    ASSERT_TRUE(ParseGroupCreate(groupBytes.data(), Size(groupBytes), readGroup));
    EXPECT_EQ(readGroup.ownerId, 2);
    EXPECT_EQ(readGroup.groupId, 5);
    EXPECT_EQ(readGroup.name, "team");
    EXPECT_EQ(readGroup.members, (std::vector<int32_t>{1, 2}));
    Bytes ragged = groupBytes;
    ragged.push_back(0xAB);
    ASSERT_TRUE(ParseGroupCreate(ragged.data(), Size(ragged), readGroup));
    EXPECT_EQ(readGroup.members.size(), 2u) << "a tail that makes no whole id is ignored";

    const Bytes textBytes = BuildText({4, 1, "hello"});
    EXPECT_EQ(textBytes.size(), 5 + 9u);
    TextMessage text;
    ASSERT_TRUE(ParseText(textBytes.data(), Size(textBytes), text));
    EXPECT_EQ(text.senderId, 4);
    EXPECT_EQ(text.groupId, 1);
    EXPECT_EQ(text.text, "hello");

    const Bytes dataBytes = BuildData(4, 1, 77, "abc", 3);
    DataMessage data;
    ASSERT_TRUE(ParseData(dataBytes.data(), Size(dataBytes), data));
    EXPECT_EQ(data.senderId, 4);
    EXPECT_EQ(data.groupId, 1);
    EXPECT_EQ(data.tag, 77);
    EXPECT_EQ(data.length, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), 3), "abc");
    const Bytes noData = BuildData(4, 1, 77, nullptr, 0);
    ASSERT_TRUE(ParseData(noData.data(), Size(noData), data));
    EXPECT_EQ(data.data, nullptr);

    Core::String level;
    const Bytes levelBytes = BuildLevelName("Level2");
    ASSERT_TRUE(ParseLevelName(levelBytes.data(), Size(levelBytes), level));
    EXPECT_EQ(level, "Level2");

    const uint8_t entries[24] = {1, 0, 0, 0, 0, 0, 0, 0, 65, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0};
    const Bytes keyboard = BuildInputRecord(4, entries, 24);
    InputRecord input;
    ASSERT_TRUE(ParseKeyboardRecord(keyboard.data(), Size(keyboard), input));
    EXPECT_EQ(input.senderId, 4);
    EXPECT_EQ(input.length, 24u);
    const uint8_t mouse[28] = {};
    const Bytes mouseBytes = BuildInputRecord(4, mouse, 28);
    ASSERT_EQ(mouseBytes.size(), 32u);
    ASSERT_TRUE(ParseMouseRecord(mouseBytes.data(), Size(mouseBytes), input));
    EXPECT_EQ(input.length, 28u);
}

// The bytes each builder sends, field by field: a round trip alone passes two fields swapped in a
// builder and its reader alike, which a peer of another build, and the session reading the sender
// where its rule says, would take for other fields.
TEST(MessagePayloads, EachBuilderLaysItsFieldsOutInItsOrder) {
    GroupCreate group;
    group.ownerId = 2;
    group.groupId = 5;
    group.name = "ab";
    group.members = {7};
    SessionInfo session;
    session.hostAddress = Address("10.1.2.3", 4000);
    session.maxPlayers = 8;
    session.players = 3;
    session.passwordProtected = true;
    session.name = "S";
    session.networkId = "n";
    const uint8_t entry[2] = {8, 9};
    const struct {
        const char* what;
        Bytes built, expected;
    } cases[] = {
        {"int32", BuildInt32(-2), {0xFE, 0xFF, 0xFF, 0xFF}},
        {"id pair: owner, id", BuildIdPair(3, 9), {3, 0, 0, 0, 9, 0, 0, 0}},
        {"group: owner, group, name, members", BuildGroupCreate(group),
         {2, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 0, 7, 0, 0, 0}},
        {"text: sender, group, text", BuildText({4, 1, "hi"}), {4, 0, 0, 0, 1, 0, 0, 0, 'h', 'i', 0}},
        {"data: sender, group, tag, length, bytes", BuildData(4, 1, 77, "ab", 2),
         {4, 0, 0, 0, 1, 0, 0, 0, 77, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}},
        {"input: sender, record", BuildInputRecord(6, entry, 2), {6, 0, 0, 0, 8, 9}},
        {"session: host, most players, players, password, name length, name, network id", BuildSessionInfo(session),
         {0x02, 0x00, 0x0F, 0xA0, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 3, 0, 0, 0, 1, 2, 0, 0, 0,
          'S', 0, 'n', 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.what;
}

TEST(MessagePayloads, PayloadsThatDoNotHoldWhatTheirTypeNeedsAreRefused) {
    PlayerRecord player;
    player.name = "Joiner";
    const Bytes join = BuildJoinRequest("pw", player);
    Bytes unterminatedPassword(join.begin(), join.begin() + 2);
    Bytes data = BuildData(1, 1, 2, "abcd", 4);
    Bytes longer = data;
    const int32_t claimed = 5;
    std::memcpy(longer.data() + 12, &claimed, 4);
    Bytes negative = data;
    const int32_t below = -1;
    std::memcpy(negative.data() + 12, &below, 4);
    const uint8_t entry[12] = {};
    const Bytes partialKey = BuildInputRecord(1, entry, 11);
    const uint8_t mouse[29] = {};
    const Bytes longMouse = BuildInputRecord(1, mouse, 29);
    const Bytes text = BuildText({1, 1, "hi"});
    const Bytes group = BuildGroupCreate({1, 1, "g", {}});
    const Bytes level = BuildLevelName("L");
    JoinRequest joinOut;
    DataMessage dataOut;
    InputRecord inputOut;
    TextMessage textOut;
    GroupCreate groupOut;
    Core::String levelOut;
    int32_t a = 0, b = 0;
    EXPECT_FALSE(ParseJoinRequest(unterminatedPassword.data(), Size(unterminatedPassword), joinOut)) << "no zero after the password";
    EXPECT_FALSE(ParseJoinRequest(join.data(), Size(join) - 1, joinOut)) << "a record cut short";
    EXPECT_FALSE(ParseData(longer.data(), Size(longer), dataOut)) << "data length beyond the payload";
    EXPECT_FALSE(ParseData(negative.data(), Size(negative), dataOut)) << "negative data length";
    EXPECT_FALSE(ParseKeyboardRecord(partialKey.data(), Size(partialKey), inputOut)) << "no whole entry";
    EXPECT_FALSE(ParseMouseRecord(longMouse.data(), Size(longMouse), inputOut)) << "a mouse record is 28 bytes";
    EXPECT_FALSE(ParseText(text.data(), Size(text) - 1, textOut)) << "text without its zero";
    EXPECT_FALSE(ParseGroupCreate(group.data(), 8, groupOut)) << "no name";
    EXPECT_FALSE(ParseLevelName(level.data(), 1, levelOut));
    EXPECT_FALSE(ParseInt32(level.data(), 3, a));
    EXPECT_FALSE(ParseIdPair(join.data(), 7, a, b));
}

// The first `length` bytes in a heap block of exactly that size: a reader that looks one byte past
// the payload stops the test under AddressSanitizer.
struct ExactPayload {
    ExactPayload(const Bytes& bytes, uint32_t length) : data(new uint8_t[length == 0 ? 1 : length]), length(length) {
        std::memcpy(data.get(), bytes.data(), length);
    }
    std::unique_ptr<uint8_t[]> data;
    uint32_t length;
};

// Every reader takes the least payload its type can have and refuses it one byte shorter, reading
// nothing past the payload either way.
TEST(MessagePayloads, EachReaderTakesItsLeastPayloadAndRefusesOneByteLess) {
    using Reader = std::function<bool(const uint8_t*, uint32_t)>;
    PlayerRecord nameless;
    nameless.name = "";
    SessionInfo unnamed;
    const struct {
        const char* what;
        Bytes least;
        Reader read;
    } cases[] = {
        {"a join reply", BuildInt32(5), [](const uint8_t* p, uint32_t n) { int32_t v; return ParseInt32(p, n, v); }},
        {"an id pair", BuildIdPair(1, 2),
         [](const uint8_t* p, uint32_t n) { int32_t a, b; return ParseIdPair(p, n, a, b); }},
        {"a player record with an empty name", BuildPlayerRecord(nameless),
         [](const uint8_t* p, uint32_t n) { PlayerRecord r; return ParsePlayerRecord(p, n, r); }},
        {"a join request with no password and an empty name", BuildJoinRequest("", nameless),
         [](const uint8_t* p, uint32_t n) { JoinRequest r; return ParseJoinRequest(p, n, r); }},
        {"a group with an empty name and no member", BuildGroupCreate({1, 2, "", {}}),
         [](const uint8_t* p, uint32_t n) { GroupCreate g; return ParseGroupCreate(p, n, g); }},
        {"an empty text", BuildText({1, 2, ""}),
         [](const uint8_t* p, uint32_t n) { TextMessage t; return ParseText(p, n, t); }},
        {"data without bytes", BuildData(1, 2, 3, nullptr, 0),
         [](const uint8_t* p, uint32_t n) { DataMessage d; return ParseData(p, n, d); }},
        {"an empty level name", BuildLevelName(""),
         [](const uint8_t* p, uint32_t n) { Core::String l; return ParseLevelName(p, n, l); }},
        {"a keyboard record of one entry", BuildInputRecord(1, Bytes(kKeyEntryBytes).data(), kKeyEntryBytes),
         [](const uint8_t* p, uint32_t n) { InputRecord i; return ParseKeyboardRecord(p, n, i); }},
        {"a mouse record", BuildInputRecord(1, Bytes(kMouseRecordBytes).data(), kMouseRecordBytes),
         [](const uint8_t* p, uint32_t n) { InputRecord i; return ParseMouseRecord(p, n, i); }},
        {"an announcement with empty texts", BuildSessionInfo(unnamed),
         [](const uint8_t* p, uint32_t n) { SessionInfo i; return ParseSessionInfo(p, n, i); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto least = static_cast<uint32_t>(c.least.size());
        EXPECT_TRUE(c.read(ExactPayload(c.least, least).data.get(), least));
        EXPECT_FALSE(c.read(ExactPayload(c.least, least - 1).data.get(), least - 1));
    }
}

// The lengths a payload gives itself, and the whole entries it is read in, at their bound and one
// past it.
TEST(MessagePayloads, LengthsAPayloadGivesItselfAreTakenToItsEndAndRefusedOnePast) {
    const auto withInt32 = [](Bytes bytes, std::size_t at, int32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    const Bytes fourData = BuildData(1, 2, 3, "abcd", 4);
    SessionInfo info;
    info.name = "Den";
    info.networkId = "";
    const Bytes announcement = BuildSessionInfo(info);  // the name's 4 bytes, then the id's zero
    const uint8_t entries[3 * kKeyEntryBytes] = {};
    // Each reader answers what it took, or nothing when it refuses the payload.
    using Taken = std::function<std::optional<int64_t>(const uint8_t*, uint32_t)>;
    const Taken dataLength = [](const uint8_t* p, uint32_t n) -> std::optional<int64_t> {
        DataMessage d;
        return ParseData(p, n, d) ? std::optional<int64_t>(d.length) : std::nullopt;
    };
    const Taken keyBytes = [](const uint8_t* p, uint32_t n) -> std::optional<int64_t> {
        InputRecord i;
        return ParseKeyboardRecord(p, n, i) ? std::optional<int64_t>(i.length) : std::nullopt;
    };
    const Taken mouseBytes = [](const uint8_t* p, uint32_t n) -> std::optional<int64_t> {
        InputRecord i;
        return ParseMouseRecord(p, n, i) ? std::optional<int64_t>(i.length) : std::nullopt;
    };
    const Taken members = [](const uint8_t* p, uint32_t n) -> std::optional<int64_t> {
        GroupCreate g;
        return ParseGroupCreate(p, n, g) ? std::optional<int64_t>(g.members.size()) : std::nullopt;
    };
    const Taken nameLength = [](const uint8_t* p, uint32_t n) -> std::optional<int64_t> {
        SessionInfo i;
        return ParseSessionInfo(p, n, i) ? std::optional<int64_t>(i.name.size()) : std::nullopt;
    };
    Bytes groupWithATail = BuildGroupCreate({1, 2, "g", {7}});
    groupWithATail.insert(groupWithATail.end(), 3, 0);
    const struct {
        const char* what;
        Bytes payload;
        const Taken& read;
        std::optional<int64_t> taken;
    } cases[] = {
        {"data to the payload's end", fourData, dataLength, 4},
        {"data one byte past the payload's end", withInt32(fourData, 12, 5), dataLength, std::nullopt},
        {"no data", withInt32(fourData, 12, 0), dataLength, 0},
        {"a data length below none", withInt32(fourData, 12, -1), dataLength, std::nullopt},
        {"keyboard entries: one and a byte short of the next", BuildInputRecord(1, entries, 2 * kKeyEntryBytes - 1),
         keyBytes, kKeyEntryBytes},
        {"keyboard entries: exactly two", BuildInputRecord(1, entries, 2 * kKeyEntryBytes), keyBytes, 2 * kKeyEntryBytes},
        {"a mouse record a byte too long", BuildInputRecord(1, entries, kMouseRecordBytes + 1), mouseBytes, std::nullopt},
        {"group members: one and three bytes", groupWithATail, members, 1},
        {"group members: exactly two", BuildGroupCreate({1, 2, "g", {7, 8}}), members, 2},
        {"an announcement's name ending just before the id", announcement, nameLength, 3},
        {"an announcement's name taking the id's zero", withInt32(announcement, 25, 5), nameLength, std::nullopt},
        {"an announcement's name one byte past the payload", withInt32(announcement, 25, 6), nameLength, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto n = static_cast<uint32_t>(c.payload.size());
        EXPECT_EQ(c.read(ExactPayload(c.payload, n).data.get(), n), c.taken);
    }
}

TEST(MessageRules, ReliableTypesTravelByTcpAndTheRestByUdp) {
    const struct {
        int32_t type;
        Transport transport;
        uint8_t receivers;
        bool namesSender;
    } cases[] = {
        {MsgSessionInfo, Transport::Broadcast, ToClient, false}, {MsgJoinRequest, Transport::Reliable, ToServer, false},
        {MsgJoinReply, Transport::Reliable, ToClient, false},    {MsgPlayerInfo, Transport::Reliable, ToClient, false},
        {MsgPlayerLeft, Transport::Reliable, ToClient, false},   {MsgGroupCreate, Transport::Reliable, ToServer, true},
        {MsgGroupDestroy, Transport::Reliable, ToServer, true},  {MsgObjectCreate, Transport::Reliable, ToClient, false},
        {MsgObjectRemove, Transport::Reliable, ToClient | ToServer, true},
        {MsgObjectSync, Transport::Datagram, ToClient, false},   {MsgText, Transport::Either, ToClient | ToServer, true},
        {MsgData, Transport::Either, ToClient | ToServer, true}, {MsgLevelName, Transport::Datagram, ToClient, false},
        {MsgObjectList, Transport::Reliable, ToClient, false},   {MsgKeyboard, Transport::Datagram, ToServer, true},
        {MsgMouse, Transport::Datagram, ToServer, true},         {MsgClientReady, Transport::Reliable, ToServer, true},
        {MsgPing, Transport::Datagram, ToClient, false},         {MsgPingReply, Transport::Datagram, ToServer, true},
    };
    for (const auto& c : cases) {
        const MessageRule* rule = RuleOf(c.type);
        ASSERT_NE(rule, nullptr) << c.type;
        EXPECT_EQ(rule->transport, c.transport) << c.type;
        EXPECT_EQ(rule->receivers, c.receivers) << c.type;
        EXPECT_EQ(rule->senderOffset >= 0, c.namesSender) << c.type;
    }
    EXPECT_EQ(RuleOf(19), nullptr);
    EXPECT_EQ(RuleOf(-1), nullptr);
}

// The sender's id is read before any reader runs: a type that names one needs its four bytes, and a
// payload one byte shorter than the least of its type never reaches the id.
TEST(MessageRules, ATypeThatNamesItsSenderNeedsTheSendersFourBytes) {
    for (int32_t type = MsgSessionInfo; type <= MsgPingReply; ++type) {
        const MessageRule* rule = RuleOf(type);
        ASSERT_NE(rule, nullptr) << type;
        if (rule->senderOffset < 0) continue;
        EXPECT_GE(rule->minimumLength, static_cast<uint32_t>(rule->senderOffset) + 4) << type;
    }
}

TEST(NetworkFile, ObjectsTravelByClassNameAndOnlyRegisteredPrototypesComeBack) {
    Ludora::NetworkFile out;
    out.WriteNetworkObject(nullptr);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out.GetData()[0], 0);
    Core::SmartPointer<NetTest::TestNetObject> crate(LUD_NEW NetTest::TestNetObject());
    crate->name = "Crate";
    crate->x = 4;
    out.WriteNetworkObject(crate.Get());

    const auto read = [&](const Ludora::NetworkFile::ClassFilter& filter, Ludora::NetworkFile*& holder) {
        holder = new Ludora::NetworkFile(out.GetData(), static_cast<uint32_t>(out.GetSize()), filter);
        EXPECT_EQ(holder->ReadObject(), nullptr) << "the null object";
        return holder->ReadObject();
    };
    Ludora::NetworkFile* file = nullptr;
    auto* back = dynamic_cast<NetTest::TestNetObject*>(read([](const Core::String& name) { return name == "TestNetObject"; }, file));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "Crate");
    EXPECT_EQ(back->x, 4);
    EXPECT_EQ(back->GetNetworkStream(), nullptr) << "the stream is set only while it loads";
    delete file;
    EXPECT_EQ(read([](const Core::String&) { return false; }, file), nullptr) << "a class not shared is never made";
    EXPECT_TRUE(file->Failed()) << "and nothing after it is read";
    delete file;
    EXPECT_EQ(read(nullptr, file), nullptr);
    delete file;
}

// Objects nest inside objects up to the file's depth: a chain of that many is read whole, one more
// fails the file.
TEST(NetworkFile, ObjectsNestUpToTheDepthAndOneDeeperFailsTheFile) {
    constexpr int kDepth = 8;  // the depth a peer meets, written out
    const auto chain = [](int objects) {
        NetTest::NetworkFileBytes bytes;
        for (int i = 0; i < objects; ++i) {
            bytes.Byte(1);
            bytes.Text("NestingNetObject");
            bytes.Byte(i + 1 < objects ? 1 : 0);
        }
        return bytes.bytes;
    };
    const auto shared = [](const Core::String& name) { return name == "NestingNetObject"; };
    for (const int objects : {kDepth, kDepth + 1}) {
        SCOPED_TRACE(testing::Message() << objects << " objects");
        const Bytes bytes = chain(objects);
        Ludora::NetworkFile file(bytes.data(), Size(bytes), shared);
        const auto* outer = dynamic_cast<NetTest::NestingNetObject*>(file.ReadObject());
        if (objects > kDepth) {
            EXPECT_EQ(outer, nullptr);
            EXPECT_TRUE(file.Failed());
            continue;
        }
        ASSERT_NE(outer, nullptr);
        EXPECT_FALSE(file.Failed());
        EXPECT_EQ(file.Remaining(), 0);
        int depth = 1;
        for (const auto* o = outer; o->inner; o = dynamic_cast<const NetTest::NestingNetObject*>(o->inner)) ++depth;
        EXPECT_EQ(depth, kDepth);
    }
}

}  // namespace
