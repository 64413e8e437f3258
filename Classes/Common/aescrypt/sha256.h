#pragma once

#include <cstddef>

// SHA-256 (FIPS 180-2) in the start/update/finish form the account-file cipher
// uses, backed by libcrypto.

struct evp_md_ctx_st;

/// One running digest. Not copyable; frees its libcrypto context on destruction.
struct sha256_context {
    sha256_context() = default;
    ~sha256_context();
    sha256_context(const sha256_context&) = delete;
    sha256_context& operator=(const sha256_context&) = delete;

    evp_md_ctx_st* md = nullptr;
};

/// Starts (or restarts) a digest.
void sha256_starts(sha256_context* ctx);

/// Adds `length` bytes.
void sha256_update(sha256_context* ctx, const unsigned char* input, std::size_t length);

/// Writes the 32-byte digest; the context must be started again before reuse.
void sha256_finish(sha256_context* ctx, unsigned char digest[32]);
