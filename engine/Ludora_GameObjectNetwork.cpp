// The network side of Ludora::GameObject: the creation and per-frame records another machine keeps
// its copy with, the tagged values scripts add to them, and the object's view of its owner.
#include <lua5.1/lua.hpp>

#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "script/Lua_Script.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "network/Ludora_LudPlayer.h"
#include "physics/Physics_Engine.h"

namespace Ludora {

namespace {

// The values of one SaveNetworkData call that a reader takes; each needs at least its tag.
constexpr int32_t kMaximumNetworkValues = 1024;
constexpr int64_t kSmallestTaggedValue = 4 + 3;

LudNet* Network() {
    Game* game = Game::GetInstance();
    return game ? game->GetNetworkEngine() : nullptr;
}

void WriteFlag(Core::File& file, bool value) {
    file.WriteValue<uint8_t>(value ? 1 : 0);
}

bool ReadFlag(Core::File& file) {
    uint8_t byte = 0;
    file.ReadValue(byte);
    return byte != 0;
}

// The placement and look that both records carry, read whole before any of it is applied.
struct RecordHead {
    Core::String name;
    Math::Point2D position;
    Math::Point2D center;
    float rotationAngle = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool visible = true;
};

void ReadHead(Core::File& file, RecordHead& head) {
    Core::ReadString(file, head.name);
    Math::ReadVector2D(file, head.position);
    Math::ReadVector2D(file, head.center);
    file.ReadValue(head.rotationAngle);
    file.ReadValue(head.scaleX);
    file.ReadValue(head.scaleY);
    head.visible = ReadFlag(file);
}

// Table fields are read raw, so saving a value never runs script code.
double RawNumberField(lua_State* state, int index, const char* key) {
    lua_pushstring(state, key);
    lua_rawget(state, index);
    const double value = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0;
    lua_pop(state, 1);
    return value;
}

Core::String RawClassName(lua_State* state, int index) {
    lua_pushliteral(state, "className");
    lua_rawget(state, index);
    Core::String name;
    if (lua_type(state, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        name.assign(text, length);
    }
    lua_pop(state, 1);
    return name;
}

// The field names of the value tables the network carries; null for other classes.
const char* const* FieldsOfClass(const Core::String& className, const char*& creator) {
    static const char* const kPointFields[] = {"X", "Y", nullptr};
    static const char* const kColorFields[] = {"R", "G", "B", "A", nullptr};
    if (className == "Point2D") return creator = "CreatePoint", kPointFields;
    if (className == "Vector2D") return creator = "CreateVector", kPointFields;
    if (className == "Color") return creator = "CreateColor", kColorFields;
    return creator = nullptr, nullptr;
}

void WriteTable(Core::File& file, lua_State* state, int index) {
    Core::WriteString(file, "ttable");
    const Core::String className = RawClassName(state, index);
    Core::WriteString(file, className);
    const char* creator = nullptr;
    const char* const* fields = FieldsOfClass(className, creator);
    for (; fields && *fields; ++fields) file.WriteValue<double>(RawNumberField(state, index, *fields));
}

void WriteTaggedValue(Core::File& file, lua_State* state, int index) {
    switch (lua_type(state, index)) {
        case LUA_TNIL: Core::WriteString(file, "nil"); break;
        case LUA_TBOOLEAN:
            Core::WriteString(file, "tbool");
            WriteFlag(file, lua_toboolean(state, index) != 0);
            break;
        case LUA_TLIGHTUSERDATA: Core::WriteString(file, "tldata"); break;
        case LUA_TNUMBER:
            Core::WriteString(file, "tnum");
            file.WriteValue<double>(lua_tonumber(state, index));
            break;
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            Core::WriteString(file, "string");
            Core::WriteString(file, Core::String(text, length));
            break;
        }
        case LUA_TTABLE: WriteTable(file, state, index); break;
        case LUA_TFUNCTION: Core::WriteString(file, "tfun"); break;
        // A thread is as opaque to the other machine as a userdata: the count still covers it.
        default: Core::WriteString(file, "tuser"); break;
    }
}

// A value table made by the script's own creator with the stored fields; false when the record ends
// early. Pushes nothing when the creator gives no table.
bool ReadTable(Core::File& file, lua_State* state, int& pushed) {
    Core::String className;
    Core::ReadString(file, className);
    const char* creator = nullptr;
    const char* const* fields = FieldsOfClass(className, creator);
    double values[4] = {};
    int count = 0;
    for (; fields && fields[count]; ++count) file.ReadValue(values[count]);
    if (file.Failed()) return false;
    if (!creator) return true;
    lua_getglobal(state, creator);
    lua_call(state, 0, 1);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        lua_pushnumber(state, values[i]);
        lua_setfield(state, -2, fields[i]);
    }
    ++pushed;
    return true;
}

// Pushes one stored value; false when the record ends or carries a tag this system never writes
// (its payload is unknown, so nothing after it can be read in step).
bool ReadTaggedValue(Core::File& file, lua_State* state, int& pushed) {
    Core::String tag;
    if (!Core::ReadString(file, tag) || file.Failed()) return false;
    if (tag == "string") {
        Core::String text;
        if (!Core::ReadString(file, text)) return false;
        lua_pushlstring(state, text.data(), text.size());
    } else if (tag == "nil") {
        lua_pushnil(state);
    } else if (tag == "tbool") {
        uint8_t byte = 0;
        if (!file.ReadValue(byte)) return false;
        lua_pushboolean(state, byte != 0);
    } else if (tag == "tnum") {
        double number = 0.0;
        if (!file.ReadValue(number)) return false;
        lua_pushnumber(state, number);
    } else if (tag == "ttable") {
        return ReadTable(file, state, pushed);
    } else if (tag == "tuser" || tag == "tldata" || tag == "tfun") {
        return true;
    } else {
        return false;
    }
    ++pushed;
    return true;
}

}  // namespace

void GameObject::NetworkSave(Core::File& file) {
    Core::WriteString(file, m_name);
    Math::WriteVector2D(file, m_position);
    Math::WriteVector2D(file, m_center);
    file.WriteValue<float>(m_rotationAngle);
    file.WriteValue<float>(m_scaleX);
    file.WriteValue<float>(m_scaleY);
    WriteFlag(file, m_node->GetVisible());
    file.WriteValue<float>(m_lifeTime);
    file.WriteValue<float>(m_age);
    file.WriteValue<float>(m_zOrder);
    Math::WriteColor(file, m_modulationColor);
    file.WriteValue<int32_t>(0);
    file.WriteValue<int32_t>(0);
    WriteFlag(file, m_netObjectId.Get() != nullptr);
    if (m_netObjectId) {
        file.WriteValue<int32_t>(m_netObjectId->GetOwner());
        file.WriteValue<int32_t>(m_netObjectId->GetObjectID());
    }
    WriteFlag(file, m_scripted);
    Core::WriteString(file, m_scriptFileName);
    WriteFlag(file, m_scriptCloned);
    WriteFlag(file, m_scriptRunning);
    if (m_scripted && m_scriptRunning) CallScriptHook("NetworkSave");
}

void GameObject::NetworkLoad(Core::File& file) {
    RecordHead head;
    ReadHead(file, head);
    float lifeTime = 0.0f, age = 0.0f, zOrder = 0.0f;
    file.ReadValue(lifeTime);
    file.ReadValue(age);
    file.ReadValue(zOrder);
    Math::Color color;
    Math::ReadColor(file, color);
    int32_t reserved = 0;
    file.ReadValue(reserved);
    file.ReadValue(reserved);
    const bool hasNetworkId = ReadFlag(file);
    int32_t owner = 0, objectId = 0;
    if (hasNetworkId) {
        file.ReadValue(owner);
        file.ReadValue(objectId);
    }
    const bool scripted = ReadFlag(file);
    Core::String scriptFileName;
    Core::ReadString(file, scriptFileName);
    const bool scriptCloned = ReadFlag(file);
    const bool scriptRunning = ReadFlag(file);
    // A short or broken record leaves the object as it was.
    if (file.Failed()) return;

    SetName(head.name);
    m_position = m_receivedPosition = head.position;
    m_center = head.center;
    m_rotationAngle = m_receivedRotationAngle = head.rotationAngle;
    m_firstSync = true;
    m_scaleX = head.scaleX;
    m_scaleY = head.scaleY;
    m_node->SetVisible(head.visible, true);
    m_lifeTime = lifeTime;
    m_age = age;
    m_zOrder = zOrder;
    m_modulationColor = color;
    UpdateNodeMatrix();
    // A network copy follows the records; it is not simulated here.
    if (m_physicsId != 0) {
        Game* game = Game::GetInstance();
        if (Physics2D::PhysicsEngine* physics = game ? game->GetPhysicsEngine() : nullptr)
            physics->RemoveRigidBody(static_cast<uint32_t>(m_physicsId));
        m_physicsId = 0;
    }
    if (hasNetworkId) m_netObjectId = LUD_NEW NetObjectID(owner, objectId);
    m_scriptTemplate = nullptr;
    m_scripted = scripted;
    m_scriptFileName = scriptFileName;
    m_scriptCloned = scriptCloned;
    m_scriptRunning = scriptRunning;
    if (!m_scripted || !m_scriptRunning) return;
    // The name came from the network: RunScript refuses anything but a bare script name.
    RunScript(false);
    CallScriptHook("NetworkLoad");
}

void GameObject::NetworkSyncSend(Core::File& file) {
    Core::WriteString(file, m_name);
    Math::WriteVector2D(file, m_position);
    Math::WriteVector2D(file, m_center);
    file.WriteValue<float>(m_rotationAngle);
    file.WriteValue<float>(m_scaleX);
    file.WriteValue<float>(m_scaleY);
    WriteFlag(file, m_node->GetVisible());
    Math::WriteColor(file, m_modulationColor);
    WriteFlag(file, m_scripted);
    WriteFlag(file, m_scriptRunning);
    if (!m_scripted || !m_scriptRunning) return;
    Core::WriteString(file, m_scriptFileName);
    CallScriptHook("NetworkSyncSend");
}

void GameObject::NetworkSyncReceive(Core::File& file) {
    RecordHead head;
    ReadHead(file, head);
    Math::Color color;
    Math::ReadColor(file, color);
    const bool scripted = ReadFlag(file);
    const bool running = ReadFlag(file);
    Core::String scriptFileName;
    if (scripted && running) Core::ReadString(file, scriptFileName);
    if (file.Failed()) return;

    SetName(head.name);
    m_receivedPosition = head.position;
    m_center = head.center;
    m_receivedRotationAngle = head.rotationAngle;
    if (m_firstSync) {
        // The first record places the copy at once; later ones are approached by the tick.
        m_position = m_receivedPosition;
        m_rotationAngle = m_receivedRotationAngle;
        SetPosition(m_position);
        SetRotationAngle(m_rotationAngle);
        m_firstSync = false;
    }
    m_scaleX = head.scaleX;
    m_scaleY = head.scaleY;
    m_node->SetVisible(head.visible, true);
    m_modulationColor = color;
    m_scripted = scripted;
    if (!scripted || !running) return;
    m_scriptFileName = scriptFileName;
    // The name came from the network: RunScript refuses anything but a bare script name.
    if (!m_scriptRunning) RunScript(true);
    CallScriptHook("NetworkSyncReceive");
}

int GameObject::ScriptSaveNetworkData(lua_State* state) {
    const int count = lua_gettop(state);
    if (!m_networkStream || count == 0) return 0;
    if (!lua_checkstack(state, 2)) return 0;
    m_networkStream->WriteValue<int32_t>(count);
    for (int i = 1; i <= count; ++i) WriteTaggedValue(*m_networkStream, state, i);
    return 0;
}

int GameObject::ScriptLoadNetworkData(lua_State* state) {
    if (!m_networkStream) return 0;
    int32_t count = 0;
    if (!m_networkStream->ReadCount(count, kMaximumNetworkValues, kSmallestTaggedValue) || count == 0) return 0;
    int pushed = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Room for the value and, for a value table, its creator and one field.
        if (!lua_checkstack(state, 3)) break;
        if (!ReadTaggedValue(*m_networkStream, state, pushed)) break;
    }
    return pushed;
}

bool GameObject::IsNetworkObject() const {
    return m_netObjectId.Get() != nullptr;
}

bool GameObject::IsRemoteObject() const {
    LudNet* network = Network();
    return m_netObjectId && !(network && network->IsServer());
}

namespace {

// The player whose input drives a networked object on the server; null elsewhere.
LudPlayer* DrivingPlayer(const NetObjectID* id) {
    LudNet* network = Network();
    if (!id || id->GetOwner() == 0 || !network || !network->IsNetworkGame() || !network->IsServer()) return nullptr;
    return network->GetPlayer(id->GetOwner());
}

}  // namespace

Input::Keyboard* GameObject::GetNetworkKeyboard() const {
    if (LudPlayer* player = DrivingPlayer(m_netObjectId.Get())) return Network()->GetPlayerKeyboard(*player);
    Game* game = Game::GetInstance();
    return game ? game->GetKeyboard() : nullptr;
}

Input::Mouse* GameObject::GetNetworkMouse() const {
    if (LudPlayer* player = DrivingPlayer(m_netObjectId.Get())) return Network()->GetPlayerMouse(*player);
    Game* game = Game::GetInstance();
    return game ? game->GetMouse() : nullptr;
}

LudPlayer* GameObject::GetNetworkOwner() const {
    LudNet* network = Network();
    return m_netObjectId && network ? network->GetPlayer(m_netObjectId->GetOwner()) : nullptr;
}

bool GameObject::ChangeNetworkOwner(LudPlayer* player) {
    if (!m_netObjectId) return false;
    if (!player) {
        LudNet* network = Network();
        player = network ? network->GetLocalPlayer() : nullptr;
    }
    // Without a player of this machine (no session) the owner is none.
    const int32_t owner = player ? player->GetID() : 0;
    m_netObjectId = LUD_NEW NetObjectID(owner, m_netObjectId->GetObjectID());
    return true;
}

int32_t GameObject::GetNetworkLayerIndex() const {
    return m_layer ? m_layer->GetIndex() : -1;
}

void GameObject::QueueNetworkRemoval() {
    if (m_layer) m_layer->QueueRemoval(this);
}

void GameObject::RemoveFromLayer() {
    if (m_layer) m_layer->RemoveGameObject(this);
}

}  // namespace Ludora
