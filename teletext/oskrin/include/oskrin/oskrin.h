#pragma once
/* Oskrin: turns the data of one received teletext page into a screen of code page 932 text.
   A screen is 17 rows of 32 two-byte cells; cell 31 of every row holds CR LF. */

#ifdef __cplusplus
extern "C" {
#endif

#define OSKRIN_API __attribute__((visibility("default")))

enum { MojiScreenRows = 17, MojiScreenCells = 32, MojiScreenRowBytes = 64, MojiScreenBytes = 17 * 64 };

/* Decodes a page: 22-byte blocks, or 24-byte packets when packed is non-zero. A length of 0
   takes data as a zero-terminated string. Returns the screen (MojiScreenBytes bytes, then two
   zero bytes), owned by the caller and freed with OskrinFree; null only when memory runs out. */
OSKRIN_API char* MojiToText(const unsigned char* data, int length, int packed);

/* Frees a screen returned by MojiToText; null is ignored. */
OSKRIN_API void OskrinFree(char* text);

#ifdef __cplusplus
}
#endif
