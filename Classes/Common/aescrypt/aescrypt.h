#pragma once

#include <cstddef>
#include <cstdio>

// The account file's cipher: the published AES Crypt file format, version 2 on
// writing (versions 0, 1 and 2 on reading). AES-256-CBC with a key derived by
// 8192 rounds of SHA-256 over the IV and the passphrase, integrity by
// HMAC-SHA-256. Every failure prints one line to the error stream naming the
// fault and returns the failure value; nothing here throws.

/// Converts `len` bytes of UTF-8 text to UTF-16LE (no byte-order mark) into
/// `out`, which holds `maxChars` * 2 bytes. Returns the number of bytes
/// produced, or -1 after printing why (iconv unavailable, output full,
/// invalid or incomplete sequence).
int passwd_to_utf16(const char* in, int len, int maxChars, char* out);

/// Enciphers everything `in` yields into `out` as one whole AES Crypt version 2
/// file. Neither stream is closed. Returns 0, or -1 after printing why (no
/// random source, read or write failure).
int encrypt_stream(FILE* in, FILE* out, const unsigned char* passphrase, int passLen);

/// As encrypt_stream, with the plaintext taken from memory, so that a secret
/// never needs a plain copy on disk.
int encrypt_buffer(const unsigned char* data, std::size_t size, FILE* out,
                   const unsigned char* passphrase, int passLen);

/// Reads a whole AES Crypt file (versions 0, 1, 2) from `in` (not closed) and
/// returns its plaintext followed by one zero byte in a buffer from malloc that
/// the caller frees with free(). `length`, when not null, receives the
/// plaintext size without the zero byte. Returns null on every failure (bad
/// header, wrong passphrase, altered or truncated data) after printing why; no
/// partial plaintext is ever returned.
char* decrypt_streamTobuffer(FILE* in, const unsigned char* passphrase, int passLen,
                             std::size_t* length = nullptr);
