#pragma once
// Network::Lud_Network_Manager: the entry point of the socket layer. It creates and destroys the
// sessions, owns them, and closes every one it still holds when it goes. Everything it does runs on
// the main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Runtime.h"
#include "network/Network_Session.h"

namespace Network {

class Lud_Network_Manager : public Core::Object {
public:
    // The clock its sessions decide by (Lud_Session); it must outlive them.
    explicit Lud_Network_Manager(const Core::Clock& clock = Core::SteadyClock()) : m_clock(clock) {}
    // Closes and destroys the sessions in creation order.
    ~Lud_Network_Manager() override;

    // Readies the socket layer once; false when it was already started. BSD sockets need no start of
    // their own: this only records it.
    bool Initialize();
    bool IsStarted() const { return m_started; }

    // A new open session (the arguments of Lud_Session::Open), or null when it did not open.
    Lud_Session* CreateSession(const Core::String& name, const Core::String& password, bool hasPassword,
                               Lud_Session::Callback callback, const SessionSettings& settings);
    // Closes and destroys one of this manager's sessions; false for null, a session it does not hold,
    // or one that does not close.
    bool DestroySession(Lud_Session* session);
    void DestroyAllSessions();
    std::size_t GetSessionCount() const { return m_sessions.size(); }

private:
    const Core::Clock& m_clock;
    bool m_started = false;
    std::vector<std::unique_ptr<Lud_Session>> m_sessions;
};

}  // namespace Network
