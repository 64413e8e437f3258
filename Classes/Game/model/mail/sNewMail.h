#pragma once

#include <cstdint>
#include <string>

/// An outgoing letter, as the writing window fills it.
struct sNewMail {
    std::string content;
    /// The writing window always sends 0: the server finds the role by name.
    uint32_t receiverId = 0;
    std::string receiverName;
};
