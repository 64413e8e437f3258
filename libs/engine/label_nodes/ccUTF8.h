#pragma once

// UTF-8 to 16-bit unit conversion and the small walks over 16-bit text that
// the bitmap-font label lays out with. One 16-bit unit holds one character:
// characters beyond U+FFFF keep only their low 16 bits (no surrogate pairs).
//
// Every walk over UTF-8 steps by the length the first byte announces, so a
// stray continuation byte or an invalid byte counts as a one-byte character.
// A last character cut off by the terminating zero (its first byte announces
// more bytes than remain) counts as one character, decodes to 0xFFFF and
// never makes a walk read past the terminator. Server text goes through here.

#include <vector>

namespace engine {

/// Units before the terminating 0; 0 for null.
int cc_wcslen(const unsigned short* str);

/// Characters of p. max < 0: up to the terminating zero. max >= 0: only the
/// characters that end at or before byte position max (and before the
/// terminator). 0 for null or empty text and for max 0.
long cc_utf8_strlen(const char* p, int max);

/// New array (caller frees with delete[]) of one unit per character of str,
/// followed by 0. An invalid first byte or a missing continuation byte gives
/// the unit 0xFFFF. For null, an array holding only the terminating 0.
unsigned short* cc_utf8_to_utf16(const char* str);

/// Every unit of str before its terminator; empty for null.
std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str);

/// True for the Unicode white-space characters (tab to carriage return, space,
/// U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool isspace_unicode(unsigned short ch);

/// Erases the trailing run of white space (line feeds included) in place.
/// Null is ignored.
void cc_utf8_trim_ws(std::vector<unsigned short>* str);

/// Index of the last unit that differs from ch; -1 when there is none.
int cc_utf8_find_last_not_char(std::vector<unsigned short> str, unsigned short ch);

}  // namespace engine
