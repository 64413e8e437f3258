#pragma once

#include <cstddef>

// MD5 (RFC 1321) for the login digests of the account calls, backed by
// libcrypto. Digests travel as lower-case hexadecimal text.

struct evp_md_ctx_st;

/// One running MD5 digest. Not copyable; frees its libcrypto context on destruction.
struct MD5_CTX2 {
    MD5_CTX2();
    ~MD5_CTX2();
    MD5_CTX2(const MD5_CTX2&) = delete;
    MD5_CTX2& operator=(const MD5_CTX2&) = delete;

    evp_md_ctx_st* md = nullptr;
};

/// Adds `len` bytes to the digest.
void MD5_Update2(MD5_CTX2* context, const unsigned char* input, std::size_t len);

/// Writes the 16-byte digest and starts the context afresh.
void MD5_Final2(MD5_CTX2* context, unsigned char digest[16]);

/// Writes the digest of the `len` bytes at `data` to `out` as 32 lower-case
/// hexadecimal digits followed by a zero byte; `out` holds at least 33 bytes.
/// A negative `len` counts as 0.
void GetMD5Code(const void* data, int len, char* out);
