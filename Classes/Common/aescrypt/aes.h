#pragma once

// AES (FIPS 197) on single 16-byte blocks, backed by libcrypto. The account-file
// cipher chains the blocks itself (CBC), so these work block by block with
// padding off.

struct evp_cipher_ctx_st;

/// Key schedule for one AES key, both directions. Not copyable; frees its
/// libcrypto contexts on destruction.
struct aes_context {
    aes_context() = default;
    ~aes_context();
    aes_context(const aes_context&) = delete;
    aes_context& operator=(const aes_context&) = delete;

    evp_cipher_ctx_st* enc = nullptr;
    evp_cipher_ctx_st* dec = nullptr;
};

/// Sets a 128, 192 or 256-bit key. Returns 0 on success, 1 for any other key
/// size (or when libcrypto cannot set the key up); the context is then unusable.
int aes_set_key(aes_context* ctx, const unsigned char* key, int keyBits);

/// Enciphers one 16-byte block; `in` and `out` may be the same buffer.
void aes_encrypt(aes_context* ctx, const unsigned char in[16], unsigned char out[16]);

/// Deciphers one 16-byte block; `in` and `out` may be the same buffer.
void aes_decrypt(aes_context* ctx, const unsigned char in[16], unsigned char out[16]);
