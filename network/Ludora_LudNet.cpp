#include "network/Ludora_LudNet.h"

namespace Ludora {

bool LudNet::Start(bool isServer, NetMessageCallback callback, const Core::String& networkName,
                   const Core::String& password, int32_t dispatchMs, int32_t idleDispatchMs, int32_t sendsPerSecond,
                   int32_t broadcastPort, int32_t tcpPort) {
    (void)isServer, (void)callback, (void)password, (void)dispatchMs, (void)idleDispatchMs;
    (void)sendsPerSecond, (void)broadcastPort, (void)tcpPort;
    m_networkName = networkName;
    return false;
}

bool LudNet::Host(const Core::String& playerName, int32_t number, int32_t broadcastKind, float broadcastInterval) {
    (void)playerName, (void)number, (void)broadcastKind, (void)broadcastInterval;
    return false;
}

bool LudNet::JoinNetworkGame(const Core::String& playerName, const Core::String& address,
                             const Core::String& password) {
    (void)playerName, (void)address, (void)password;
    return false;
}

}  // namespace Ludora
