/* One-shot zlib and bzip2 calls on whole buffers. Every function but the deflater's
 * sets up its own stream, runs it once and releases it; nothing is shared between
 * calls, so any number of threads may call at once. Results are byte counts (>= 0) or a negative
 * library code: zlib Z_STREAM_ERROR -2, Z_DATA_ERROR -3, Z_MEM_ERROR -4,
 * Z_BUF_ERROR -5 (also "the output did not fit"), Z_VERSION_ERROR -6; bzip2
 * BZ_PARAM_ERROR -2, BZ_MEM_ERROR -3, BZ_DATA_ERROR -4, BZ_DATA_ERROR_MAGIC -5,
 * BZ_UNEXPECTED_EOF -7, BZ_OUTBUFF_FULL -8, BZ_CONFIG_ERROR -9. */
#ifndef VB_CZLIBSHIM_VBZ_H
#define VB_CZLIBSHIM_VBZ_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* zlib-format deflate of the whole input with an optional preset dictionary.
 * Lengths above 32 bits are refused with -4 (zlib) rather than truncated. */
int64_t vbz_deflate(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                    uint64_t outputCapacity, const uint8_t* dictionary,
                    uint64_t dictionaryLength, int32_t level);

/* A level's deflate stream kept for repeated use: each run gives the same bytes as
 * vbz_deflate, without setting up zlib's windows and tables again. One run at a time
 * per deflater. create gives NULL when the level is invalid or memory is short. */
typedef struct vbz_deflater vbz_deflater;
vbz_deflater* vbz_deflater_create(int32_t level);
int64_t vbz_deflater_run(vbz_deflater* deflater, const uint8_t* input, uint64_t inputLength,
                         uint8_t* output, uint64_t outputCapacity, const uint8_t* dictionary,
                         uint64_t dictionaryLength);
void vbz_deflater_free(vbz_deflater* deflater);

/* Inverse of vbz_deflate; the dictionary is used only when the stream asks for one.
 * Succeeds only when the stream ended; an output that filled up is -5. */
int64_t vbz_inflate(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                    uint64_t outputCapacity, const uint8_t* dictionary,
                    uint64_t dictionaryLength);

/* What vbz_inflate_into gives when take asked it to stop. */
#define VBZ_STOPPED (-64)

/* vbz_inflate, handing the output over a slice at a time: the stream is inflated into
 * `slice` (sliceLength bytes) and each part made goes to take(context, bytes, length),
 * whose zero answer stops it (VBZ_STOPPED). Gives what vbz_inflate gives for an output of
 * outputCapacity bytes: the length made, or the same errors. A long stream can so be
 * stopped part-way, and its output kept where the caller wants it. */
int64_t vbz_inflate_into(const uint8_t* input, uint64_t inputLength, uint64_t outputCapacity,
                         const uint8_t* dictionary, uint64_t dictionaryLength, uint8_t* slice,
                         uint64_t sliceLength, int (*take)(void* context, const uint8_t* bytes, uint64_t length),
                         void* context);

/* An output capacity that any level-9 vbz_deflate of inputLength bytes fits in,
 * preset dictionary included. */
uint64_t vbz_deflate_bound(uint64_t inputLength);

/* CRC-32 (ISO-HDLC, as gzip and ZIP) of the buffer, continuing from crc (0 to start).
 * As zlib's crc32, a NULL buffer gives 0 whatever crc is. */
uint32_t vbz_crc32(uint32_t crc, const uint8_t* buffer, uint32_t length);

/* Raw deflate; a stream cut short or an output that filled up still yields the bytes
 * produced so far. */
int64_t vbz_inflate_raw(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                        uint64_t outputCapacity);

/* Raw deflate / gzip that must end inside the buffers: -5 when the output was too
 * small, -3 when the stream is damaged or ends early, -4 for lengths beyond 32 bits. */
int64_t vbz_inflate_raw_whole(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                              uint64_t outputCapacity);
int64_t vbz_inflate_gzip_whole(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                               uint64_t outputCapacity);

/* A whole bzip2 file; -3 for lengths beyond 32 bits. */
int64_t vbz_bunzip2(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                    uint64_t outputCapacity);

#ifdef __cplusplus
}
#endif

#endif
