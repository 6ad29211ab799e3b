// The discovery broadcast of a session (slot 0 and its thread) and the listener that hears others'
// (slot 1).
#include <pthread.h>
#include <sys/socket.h>

#include <cstring>

#include "network/Network_Session.h"

namespace Network {

Lud_Broadcast_Data::Lud_Broadcast_Data(Lud_Session* session, Socket* socket, std::vector<uint8_t> frame,
                                       int32_t intervalMs)
    : m_session(session), m_socket(socket), m_frame(std::move(frame)), m_intervalMs(intervalMs) {}

// The use of slot 0 was taken for this record under the list lock; it ends with the record.
Lud_Broadcast_Data::~Lud_Broadcast_Data() { m_socket->EndUse(); }

void Lud_Broadcast_Data::SetPayload(const void* data, uint32_t length) {
    std::lock_guard<std::mutex> guard(m_mutex);
    const int32_t type = ReadInt32(m_frame.data());
    BuildFrame(m_frame, type, data, length);
}

void Lud_Broadcast_Data::SendOnce() {
    std::lock_guard<std::mutex> guard(m_mutex);
    // Slot 0 is released only after this thread has ended, and its destination is set before it runs.
    ::sendto(m_socket->handle, m_frame.data(), m_frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
             m_socket->remoteAddress.GetSockAddr(), sizeof(sockaddr_in));
}

Address Lud_Session::BroadcastDestination(const Address& local, int32_t kind, uint16_t port) {
    uint8_t bytes[4];
    const uint32_t address = local.GetIPv4();
    std::memcpy(bytes, &address, 4);
    const int keep = kind == 1 ? 3 : kind == 2 ? 2 : kind == 3 ? 1 : 0;
    for (int i = keep; i < 4; ++i) bytes[i] = 255;
    uint32_t destination;
    std::memcpy(&destination, bytes, 4);
    Address result;
    result.SetIPv4(destination);
    result.SetPort(port);
    result.SetText(local.GetText());
    return result;
}

bool Lud_Session::StartBroadcast(uint16_t port, int32_t destinationKind, int32_t intervalMs, int32_t type,
                                 const void* data, uint32_t length, int32_t priority) {
    if (!m_open.load() || m_broadcast || length > kMaximumPayloadBytes || (length != 0 && !data)) return false;
    if (!OpenSocket(kBroadcastSenderSlot, kDatagramSocket, Address(), 0, kBroadcastSocketOptions)) return false;
    std::vector<uint8_t> frame;
    BuildFrame(frame, type, data, length);
    {
        std::unique_lock<std::shared_mutex> lock(m_listLock);
        Socket* record = FindSlot(kBroadcastSenderSlot);
        record->remoteAddress = BroadcastDestination(m_localAddress, destinationKind, port);
        record->useCount.fetch_add(1);
        m_broadcast = std::make_unique<Lud_Broadcast_Data>(this, record, std::move(frame), intervalMs);
    }
    {
        std::lock_guard<std::mutex> guard(m_stopMutex);
        m_broadcastRunning = true;
    }
    m_broadcastThread = m_queue.GetThreadManager().CreateThread(&Lud_Session::BroadcastThread, nullptr,
                                                                m_broadcast.get(), priority, true);
    if (!m_broadcastThread) {
        m_broadcastRunning = false;
        m_broadcast.reset();
        CloseSocket(kBroadcastSenderSlot, false);
        return false;
    }
    return true;
}

void Lud_Session::BroadcastThread(PAL::Thread* thread) {
    auto* data = static_cast<Lud_Broadcast_Data*>(thread->userData);
    ::pthread_setname_np(::pthread_self(), kBroadcastThreadName);
    Lud_Session* session = data->GetSession();
    const unsigned interval = data->GetInterval() > 0 ? static_cast<unsigned>(data->GetInterval()) : 0;
    // The first frame leaves at once, then one per interval (an interval of 0 yields between sends).
    while (PAL::Thread::IsRunning(thread)) {
        data->SendOnce();
        if (!PAL::Sleep(interval, thread)) break;
    }
    std::lock_guard<std::mutex> guard(session->m_stopMutex);
    session->m_broadcastRunning = false;
    session->m_stopCondition.notify_all();
}

bool Lud_Session::SetBroadcastData(const void* data, uint32_t length) {
    if (!m_broadcast || length > kMaximumPayloadBytes || (length != 0 && !data)) return false;
    m_broadcast->SetPayload(data, length);
    return true;
}

bool Lud_Session::ListenForBroadcasts(uint16_t port) {
    return OpenSocket(kBroadcastListenerSlot, kDatagramSocket, Address(nullptr, port), kModeReadByIoThread,
                      kBroadcastSocketOptions);
}

bool Lud_Session::StopListeningForBroadcasts(bool wait) { return CloseSocket(kBroadcastListenerSlot, wait); }

}  // namespace Network
