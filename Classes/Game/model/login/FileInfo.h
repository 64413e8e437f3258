#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

/// One `File` entry of a version list.
class FileInfo : public engine::CCObject {
public:
    /// Path below the download base address and the writable folder.
    std::string name;
    /// Listed size in bytes (read within the 32-bit signed range).
    int32_t size = 0;
    int32_t version = 0;
    /// Only compared between list entries; never computed from a file.
    std::string checksum;

    /// Same name, version, size and checksum.
    bool sameAs(const FileInfo& other) const
    {
        return name == other.name && version == other.version && size == other.size && checksum == other.checksum;
    }
};
