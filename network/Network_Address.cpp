/*
 * Keeps an IPv4 endpoint as a sockaddr_in beside a separate text, and converts it to and from the
 * 16-byte wire form. Port and address stay in network byte order inside, and only the port
 * accessors convert. Changing the address through SetIPv4 leaves the text alone until UpdateText
 * is called.
 */
#include "network/Network_Address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>

namespace Network {

namespace {

// The first IPv4 address of a host name, in network byte order; 0 when it has none.
uint32_t ResolveIPv4(const char* host) {
    // Asks the system resolver, so the call can block while a name is looked up.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return 0;
    uint32_t address = 0;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
        address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        break;
    }
    freeaddrinfo(found);
    return address;
}

}  // namespace

Core::String DottedText(uint32_t networkOrder) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = networkOrder;
    inet_ntop(AF_INET, &address, text, sizeof(text));
    return Core::String(text);
}

Address::Address() {
    std::memset(&m_address, 0, sizeof(m_address));
    m_address.sin_family = AF_INET;
}

Address::Address(const char* host, uint16_t port) : Address() { Set(host, port); }

void Address::Set(const char* host, uint16_t port) {
    std::memset(&m_address, 0, sizeof(m_address));
    m_address.sin_family = AF_INET;
    m_address.sin_port = htons(port);
    if (!host) return;
    m_text = host;
    in_addr_t address = inet_addr(host);
    // A dotted address needs no lookup; only a text inet_addr rejects reaches the resolver.
    if (address == INADDR_NONE) address = ResolveIPv4(host);
    // inet_addr cannot tell the all-ones address from a failure: both are stored as 0.
    m_address.sin_addr.s_addr = address == INADDR_NONE ? 0 : address;
}

void Address::UpdateText() { m_text = DottedText(m_address.sin_addr.s_addr); }

bool Address::SameEndpoint(const Address& other) const {
    return m_address.sin_port == other.m_address.sin_port && m_address.sin_addr.s_addr == other.m_address.sin_addr.s_addr;
}

uint16_t Address::GetPort() const { return ntohs(m_address.sin_port); }

void Address::SetPort(uint16_t port) { m_address.sin_port = htons(port); }

// Places each field by hand, so the last eight bytes are zero. Port and address are copied
// unconverted because they are already in network order.
void Address::WriteSocketForm(uint8_t out[kSocketAddressBytes]) const {
    std::memset(out, 0, kSocketAddressBytes);
    const uint16_t family = AF_INET;
    std::memcpy(out, &family, 2);
    std::memcpy(out + 2, &m_address.sin_port, 2);
    std::memcpy(out + 4, &m_address.sin_addr.s_addr, 4);
}

// The two family bytes and the last eight bytes are not looked at.
Address Address::FromSocketForm(const uint8_t in[kSocketAddressBytes]) {
    Address address;
    std::memcpy(&address.m_address.sin_port, in + 2, 2);
    std::memcpy(&address.m_address.sin_addr.s_addr, in + 4, 4);
    address.UpdateText();
    return address;
}

}  // namespace Network
