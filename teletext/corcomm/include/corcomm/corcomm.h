#pragma once
/* CorComm: drives serial ports for its caller. Each port runs a reader thread that copies every
   chunk of received bytes (at most 80 at a time) into the buffer the caller registered and
   reports it through a callback, a window message or both; writes go out on the caller's
   thread. Everything of a port lives in an object the library allocates, reached only through
   the small handle the caller owns.

   Every export returns 1 for success and 0 for failure. A null handle, or one whose magic bytes
   are not "CCOM", makes every export return 0 and do nothing. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CORCOMM_API __attribute__((visibility("default")))

/* Allocated by the caller, filled by CorCommCreate, every byte zeroed by CorCommEnd. */
typedef struct CorCommHandle {
    int32_t buffer_size; /* size of the caller's receive buffer: the caller sets it */
    char magic[4];       /* "CCOM", no terminator */
    void* buffer;        /* the caller's receive buffer: the caller sets it */
    void* port;          /* the library's port object */
} CorCommHandle;

/* Delivery statuses: the callback's third argument, the message's lParam. */
enum {
    CorCommReceived = 0,    /* bytes received, in the caller's buffer */
    CorCommTruncated = 1,   /* more than the buffer holds: its first buffer_size bytes */
    CorCommWriteFailed = 4, /* the line failed while a write was going out; length 0 */
    CorCommWriteShort = 5,  /* a write ended with fewer bytes sent than asked; length 0 */
    CorCommError = 6        /* see CorCommBegin, CorCommWrite and the reader */
};

/* value (as given to CorCommSetCallbackProc), length, status. Runs on the reader thread (or on
   the writing or beginning thread for statuses 4, 5 and 6 they report). */
typedef void (*CorCommCallback)(intptr_t value, int length, int status);

/* Zeroes the buffer fields, writes the magic and makes the port object for the device path
   (/dev/ttyS0 ...); 1 when the object holds the name, 0 for a null name or no memory. */
CORCOMM_API int CorCommCreate(CorCommHandle* handle, const char* port_name);
/* Delivery by message: the window handle (platform/handles.h) and its message number. Copies
   the handle's buffer size and pointer into the port object. */
CORCOMM_API int CorCommSetMessageID(CorCommHandle* handle, uint32_t window, uint32_t message);
/* Delivery by callback; copies the handle's buffer size and pointer into the port object. */
CORCOMM_API int CorCommSetCallbackProc(CorCommHandle* handle, CorCommCallback callback, intptr_t value);
/* Line settings, only while the port is not open: baud, data bits, flow flags (bit 1 RTS/CTS,
   bit 2 XON/XOFF; bit 0 has no counterpart here), parity (0 none, 1 odd, 2 even, 3 mark,
   4 space), stop bits (0 one, 1 and 2 two). */
CORCOMM_API int CorCommSetProp(CorCommHandle* handle, int baud, int byte_size, int flow, int parity, int stop_bits);
/* 9600 baud, 8 data bits, RTS/CTS, no parity, one stop bit. */
CORCOMM_API int CorCommSetPropDefault(CorCommHandle* handle);
/* Opens the port exclusively, applies the settings, starts the reader and raises DTR. 0 when
   the port is open already, cannot be opened or held, its settings cannot be applied (then
   the error number's decimal digits, least significant first, and "x" are delivered with
   status 6), or the reader cannot start; the port can then be begun again. */
CORCOMM_API int CorCommBegin(CorCommHandle* handle);
/* Writes the bytes, waiting at most max(length x 19200 / baud, 1000) ms. 1 when the write went
   out (a failure while waiting is delivered as status 4, bytes left unsent as status 5); 0,
   with status 6 delivered, when it failed at once. */
CORCOMM_API int CorCommWrite(CorCommHandle* handle, const void* data, int length);
/* Stops the reader, drops DTR, discards what is queued, closes the port, frees the object and
   zeroes the whole handle. 1 when the port was open; 0 when it was not (the object is freed and
   the handle zeroed all the same). */
CORCOMM_API int CorCommEnd(CorCommHandle* handle);

#ifdef __cplusplus
}
#endif
