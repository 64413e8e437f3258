#include "net/PeerSource.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace peernet {
namespace {

bool isLoopback(const sockaddr_in& address) { return (ntohl(address.sin_addr.s_addr) >> 24) == 127; }

/// The owner of the TCP socket whose own end is `own` and whose other end is
/// `other`, from the kernel's socket table (one exact lookup, no listing).
bool socketOwner(const sockaddr_in& own, const sockaddr_in& other, uint32_t& uid) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return false;
    // The kernel answers at once; a table that does not answer costs a moment, not a hang.
    timeval timeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without NLM_F_DUMP the kernel looks up the single socket named by the id below.
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    // Ports and addresses are copied unconverted: both structures hold them in network order.
    message.request.id.idiag_sport = own.sin_port;
    message.request.id.idiag_dport = other.sin_port;
    message.request.id.idiag_src[0] = own.sin_addr.s_addr;
    message.request.id.idiag_dst[0] = other.sin_addr.s_addr;
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool found = false;
    if (::sendto(fd, &message, sizeof(message), 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) ==
        static_cast<ssize_t>(sizeof(message))) {
        alignas(nlmsghdr) char answer[4096];
        const ssize_t got = ::recv(fd, answer, sizeof(answer), 0);
        if (got > 0) {
            const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
            // A lookup that finds no socket is answered with another message type, so it leaves
            // `uid` untouched.
            if (NLMSG_OK(header, static_cast<unsigned>(got)) && header->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                inet_diag_msg entry{};
                std::memcpy(&entry, NLMSG_DATA(header), sizeof(entry));
                uid = entry.idiag_uid;
                found = true;
            }
        }
    }
    ::close(fd);
    return found;
}

}  // namespace

std::string peerSource(int fd) {
    sockaddr_in peer{};
    sockaddr_in local{};
    socklen_t peerSize = sizeof(peer);
    socklen_t localSize = sizeof(local);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 || peer.sin_family != AF_INET ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET)
        return std::string();
    if (!isLoopback(peer)) {
        char text[INET_ADDRSTRLEN] = {};
        return ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text)) ? std::string(text) : std::string();
    }
    uint32_t uid = 0;
    // The peer's end goes first; with the two swapped, the lookup would find this process's own
    // socket and name its owner.
    return socketOwner(peer, local, uid) ? "uid:" + std::to_string(uid) : std::string("loopback");
}

}  // namespace peernet
