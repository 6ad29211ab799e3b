// Builders and readers of every message payload, the per-type rules, player records and the network
// file: pure, no socket is opened.
#include <gtest/gtest.h>

#include <cstring>

#include "network/Ludora_LudPlayer.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Ludora_NetworkFile.h"
#include "network/tests/Network_TestWorld.h"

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

}  // namespace
