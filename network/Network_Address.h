#pragma once
// Network::Address: an IPv4 socket address with the text it was made from. It names the peer, the
// sender and the destination of every network operation; its 16-byte socket form is also what player
// records and session announcements carry on the wire.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

#include "core/Core_String.h"

namespace Network {

class Address {
public:
    // Bytes of the socket form: family, port and address in network byte order, eight zeros.
    static constexpr int32_t kSocketAddressBytes = 16;

    // AF_INET, 0.0.0.0, port 0, empty text.
    Address();
    // As Set on a fresh record.
    Address(const char* host, uint16_t port);

    // Zeroes the socket form and sets the port (0 = any). A host text becomes the text and, as a
    // dotted address or else a resolved host name, the IPv4 address; a text that is neither, and the
    // all-ones address, give 0.0.0.0. A null host keeps the text and gives 0.0.0.0.
    void Set(const char* host, uint16_t port);
    // The text becomes the dotted form of the address.
    void UpdateText();
    // Same port and IPv4 address; family and text are not compared.
    bool SameEndpoint(const Address& other) const;

    uint16_t GetPort() const;
    void SetPort(uint16_t port);
    // The IPv4 address in network byte order.
    uint32_t GetIPv4() const { return m_address.sin_addr.s_addr; }
    void SetIPv4(uint32_t networkOrder) { m_address.sin_addr.s_addr = networkOrder; }
    const Core::String& GetText() const { return m_text; }
    void SetText(const Core::String& text) { m_text = text; }

    const sockaddr* GetSockAddr() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    sockaddr* GetSockAddr() { return reinterpret_cast<sockaddr*>(&m_address); }

    // The 16-byte socket form, as the wire carries it.
    void WriteSocketForm(uint8_t out[kSocketAddressBytes]) const;
    // From a socket form; the text becomes the dotted address. The family is taken as AF_INET.
    static Address FromSocketForm(const uint8_t in[kSocketAddressBytes]);

private:
    sockaddr_in m_address;
    Core::String m_text;
};

// The dotted form of an IPv4 address in network byte order.
Core::String DottedText(uint32_t networkOrder);

}  // namespace Network
