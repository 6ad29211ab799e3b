#pragma once
// The small values of the game layer's networking: the identity of a networked object, a session
// heard on the LAN, the messages the game's network callback receives, and the (empty) component
// container of game objects.

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"

namespace Ludora {

class LudPlayer;

// A networked object's identity: the player that controls it and the object's own id. Unique in a
// session by the pair.
class NetObjectID : public Core::Object {
public:
    NetObjectID(int32_t ownerId, int32_t objectId) : m_ownerId(ownerId), m_objectId(objectId) {}
    int32_t GetOwner() const { return m_ownerId; }
    int32_t GetObjectID() const { return m_objectId; }

private:
    int32_t m_ownerId;
    int32_t m_objectId;
};

// A session heard on the LAN, from its announcement, with the seconds since it was last heard.
class LudBroadcast {
public:
    // The session's name.
    const Core::String& GetHostName() const { return m_hostName; }
    // The name of the game on the network; a game lists only the sessions of its own.
    const Core::String& GetNetworkID() const { return m_networkId; }
    // The host player's address: where a join goes.
    Network::Address GetAddress() const { return m_address; }
    int32_t GetSessionMaxPlayers() const { return m_maxPlayers; }
    int32_t GetSessionPlayersNumber() const { return m_players; }
    float GetAge() const { return m_age; }
    bool IsPasswordProtected() const { return m_passwordProtected; }

    void SetHostName(const Core::String& name) { m_hostName = name; }
    void SetNetworkID(const Core::String& id) { m_networkId = id; }
    void SetAddress(const Network::Address& address) { m_address = address; }
    void SetCounts(int32_t maxPlayers, int32_t players) { m_maxPlayers = maxPlayers, m_players = players; }
    void SetAge(float seconds) { m_age = seconds; }
    void SetPasswordProtected(bool on) { m_passwordProtected = on; }

private:
    Core::String m_hostName;
    Core::String m_networkId;
    Network::Address m_address;
    int32_t m_maxPlayers = 0;
    int32_t m_players = 0;
    float m_age = 0.0f;
    bool m_passwordProtected = false;
};

// One event for the game's network callback.
class NetMessage : public Core::Object {
public:
    enum Kind : int32_t {
        Hosted = 0,
        Joined = 1,
        JoinRequest = 2,
        JoinReply = 3,
        PlayerJoined = 4,
        PlayerLeft = 5,
        Text = 6,
        Data = 7,
        SessionEnded = 8,
    };

    explicit NetMessage(int32_t kind) : m_kind(kind) {}
    int32_t GetKind() const { return m_kind; }

private:
    int32_t m_kind;
};

// Hosted, Joined, SessionEnded: the session's address.
class NetSessionMessage : public NetMessage {
public:
    NetSessionMessage(int32_t kind, const Network::Address& address) : NetMessage(kind), m_address(address) {}
    const Network::Address& GetAddress() const { return m_address; }

private:
    Network::Address m_address;
};

// JoinRequest, PlayerJoined, PlayerLeft: the player (not held).
class NetPlayerMessage : public NetMessage {
public:
    NetPlayerMessage(int32_t kind, LudPlayer* player) : NetMessage(kind), m_player(player) {}
    LudPlayer* GetPlayer() const { return m_player; }

private:
    LudPlayer* m_player;
};

// Text: the text and its sender (not held).
class NetTextMessage : public NetMessage {
public:
    NetTextMessage(const Core::String& text, LudPlayer* sender) : NetMessage(Text), m_text(text), m_sender(sender) {}
    const Core::String& GetText() const { return m_text; }
    LudPlayer* GetSender() const { return m_sender; }

private:
    Core::String m_text;
    LudPlayer* m_sender;
};

// JoinReply (tag 0, length 0, data at the answer code) and Data: the data points into the received
// payload and lives as long as the callback runs.
class NetDataMessage : public NetMessage {
public:
    NetDataMessage(int32_t kind, int32_t tag, int32_t length, const void* data, LudPlayer* sender)
        : NetMessage(kind), m_tag(tag), m_length(length), m_data(data), m_sender(sender) {}
    int32_t GetTag() const { return m_tag; }
    int32_t GetLength() const { return m_length; }
    const void* GetData() const { return m_data; }
    LudPlayer* GetSender() const { return m_sender; }

private:
    int32_t m_tag;
    int32_t m_length;
    const void* m_data;
    LudPlayer* m_sender;
};

// The game's network callback: one message per event; the result matters only for a join request
// (true accepts).
using NetMessageCallback = bool (*)(NetMessage* message);

// The component container every game object makes for itself; nothing adds to it.
class LudComponentManager : public Core::Object {};

}  // namespace Ludora
