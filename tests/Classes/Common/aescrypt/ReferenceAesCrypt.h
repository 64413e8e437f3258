#pragma once

#include <optional>
#include <string>

// A second, independent reading and writing of the published AES Crypt file
// format (versions 0, 1 and 2), built on nettle rather than libcrypto, so the
// client's cipher can be checked against something it shares no code with.
// Test use only: IVs and keys come from the caller, not from a random source.
namespace reference_aescrypt {

struct Secrets {
    unsigned char iv1[16];
    unsigned char iv2[16];
    unsigned char key2[32];
};

/// A whole file of the given version (0, 1 or 2) for `plain`, with the
/// passphrase bytes used as they stand (already UTF-16LE).
std::string encrypt(const std::string& plain, const std::string& passphrase, int version,
                    const Secrets& secrets);

/// The plaintext of a file of any version, or nothing when the header, a code
/// or the structure does not check out.
std::optional<std::string> decrypt(const std::string& file, const std::string& passphrase);

}  // namespace reference_aescrypt
