#include "network/Network_Engine.h"

#include <algorithm>

namespace Network {

Lud_Network_Manager::~Lud_Network_Manager() { DestroyAllSessions(); }

bool Lud_Network_Manager::Initialize() {
    if (m_started) return false;
    m_started = true;
    return true;
}

Lud_Session* Lud_Network_Manager::CreateSession(const Core::String& name, const Core::String& password,
                                                bool hasPassword, Lud_Session::Callback callback,
                                                const SessionSettings& settings) {
    auto session = std::make_unique<Lud_Session>(m_clock);
    if (!session->Open(name, password, hasPassword, std::move(callback), settings)) return nullptr;
    m_sessions.push_back(std::move(session));
    return m_sessions.back().get();
}

bool Lud_Network_Manager::DestroySession(Lud_Session* session) {
    const auto found = std::find_if(m_sessions.begin(), m_sessions.end(),
                                    [session](const std::unique_ptr<Lud_Session>& held) { return held.get() == session; });
    if (!session || found == m_sessions.end()) return false;
    if (!session->Close()) return false;
    m_sessions.erase(found);
    return true;
}

void Lud_Network_Manager::DestroyAllSessions() {
    // A session's callback may look at the list while it closes: take the sessions out first.
    std::vector<std::unique_ptr<Lud_Session>> sessions;
    sessions.swap(m_sessions);
    for (std::unique_ptr<Lud_Session>& session : sessions) {
        session->Close();
        session.reset();
    }
}

}  // namespace Network
