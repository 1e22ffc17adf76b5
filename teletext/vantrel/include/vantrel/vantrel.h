#pragma once
/* Vantrel: reads the price tables of a teletext broadcaster's screens (as Oskrin decodes them)
   and writes one price line per instrument, in the text form the data manager imports. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VANTREL_API __attribute__((visibility("default")))

/* Allocated by the caller; the fields keep their order and meaning in the natural layout. */
struct MojiText2StkdatArgs {
    const char* screens;    /* in: screens of 1,088 bytes one after the other */
    int32_t station;        /* in: page layout, 0 or 1 */
    int32_t reserved;       /* in: must be 0 */
    const char* name_table; /* in: "code=name:name,code=name..." in code page 932 */
    char* price_lines;      /* out: zero-terminated text, freed with VantrelFree */
    char* unknown_names;    /* out: names without a code, separated by ","; null when none */
    int32_t unknown_count;  /* out: number of unknown names */
    int16_t year;           /* out: as printed (two digits), 0 if not found */
    int16_t month;          /* out: 0 if not found */
    int16_t day;            /* out: 0 if not found */
};

/* The screens end at their first zero byte. A screen can hold a zero byte in a cell, so
   callers that know the length use MojiText2StkdatN. */
VANTREL_API void MojiText2Stkdat(struct MojiText2StkdatArgs* args);
/* The screens are the first length bytes of args->screens. */
VANTREL_API void MojiText2StkdatN(struct MojiText2StkdatArgs* args, int length);
/* Frees a block returned in price_lines or unknown_names; null is ignored. */
VANTREL_API void VantrelFree(char* block);

#ifdef __cplusplus
}
#endif
