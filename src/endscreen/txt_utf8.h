// Code page 437 and UTF-8: the text screen's character set, the Unicode
// value of every code, and a UTF-8 encoder and decoder.
#pragma once

#include <cstdint>

// Unicode code point of each code page 437 character (0 for code 0).
extern const uint16_t code_page_to_unicode[256];

// Writes the UTF-8 form of c (1 to 4 bytes) at *p and advances *p. Values
// above 0x10FFFF and UTF-16 surrogates are written as U+FFFD.
void TXT_EncodeUTF8(char **p, unsigned int c);
// Reads one character from the NUL-terminated string at *p and advances *p
// past it. An invalid or truncated sequence decodes as 0; *p then moves one
// byte on (never past the terminating NUL).
unsigned int TXT_DecodeUTF8(const char **p);
// Number of characters in a UTF-8 string.
unsigned int TXT_UTF8_Strlen(const char *s);
// The code page 437 code of a Unicode character, or -1 when it has none.
int TXT_UnicodeCharacter(unsigned int c);
