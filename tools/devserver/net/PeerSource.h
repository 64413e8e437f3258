#pragma once

// Who is at the other end of an accepted TCP connection, as a server that
// bounds what one source may do counts sources. A remote peer is its
// address. On loopback every peer has an address of this machine, and a
// process may take any of 127.0.0.0/8 as its own, so the address tells no
// two local users apart: there a peer is the user that owns its socket, as
// the kernel's socket table tells (the socket whose own end is the peer's
// address and port); "loopback" when the table cannot be asked.

#include <string>

namespace peernet {

/// "uid:N" for a loopback peer owned by user N, "loopback" for one whose
/// owner cannot be told, the address ("10.1.2.3") of any other, "" when the
/// descriptor is no connected IPv4 socket.
std::string peerSource(int fd);

}  // namespace peernet
