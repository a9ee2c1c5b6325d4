/*
 * Wraps zlib and bzip2 as calls between memory buffers that return the number of bytes made or a
 * library error code. Deflating runs through init_deflate and deflate_whole, whether the stream
 * lasts for one call or is kept in a vbz_deflater. Inflating sets up a new stream per call; the
 * variants differ in the wrapper they expect, in dictionary support and in how they report
 * incomplete output. Buffer lengths are 64-bit here but 32-bit in the libraries, so they are
 * checked or capped before the casts.
 */
#include "CZlibShim/vbz.h"

#include <bzlib.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#define VBZ_U32_MAX 0xFFFFFFFFull

static int fits32(uint64_t n) { return n <= VBZ_U32_MAX; }

/* The casts cut to 32 bits without a check, so callers must have tested or capped the lengths:
   0x100000001 would turn into 1. */
static void prepare(z_stream* s, const uint8_t* input, uint64_t inputLength, uint8_t* output,
                    uint64_t outputCapacity) {
  s->next_in = (Bytef*)input;
  s->avail_in = (uInt)inputLength;
  s->next_out = output;
  s->avail_out = (uInt)outputCapacity;
}

/* Presets the dictionary and deflates the whole input with a stream just set up or reset. */
static int64_t deflate_whole(z_stream* s, const uint8_t* input, uint64_t inputLength, uint8_t* output,
                             uint64_t outputCapacity, const uint8_t* dictionary,
                             uint64_t dictionaryLength) {
  /* The dictionary has to be set before the first deflate call. zlib then records its checksum in
     the stream header, which is what makes inflate stop with Z_NEED_DICT later. */
  if (dictionary != NULL && dictionaryLength != 0) {
    int rc = deflateSetDictionary(s, dictionary, (uInt)dictionaryLength);
    if (rc != Z_OK) return rc;
  }
  prepare(s, input, inputLength, output, outputCapacity);
  int rc = deflate(s, Z_FINISH);
  if (rc == Z_STREAM_END) return (int64_t)s->total_out;
  /* With Z_FINISH, Z_OK means the output filled up before the stream was complete. */
  if (rc == Z_OK) return Z_BUF_ERROR;
  return rc;
}

static int init_deflate(z_stream* s, int32_t level) {
  /* Zeroed allocator fields make zlib use its default ones. vbz_deflate_bound relies on the window
     of 15 and memory level of 8 below, so change them together. */
  memset(s, 0, sizeof *s);
  return deflateInit2_(s, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION,
                       (int)sizeof(z_stream));
}

int64_t vbz_deflate(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                    uint64_t outputCapacity, const uint8_t* dictionary,
                    uint64_t dictionaryLength, int32_t level) {
  /* zlib counts in 32 bits; a longer buffer would be silently cut short. */
  if (!fits32(inputLength) || !fits32(dictionaryLength)) return Z_MEM_ERROR;
  /* Capping is harmless for output, unlike input: it only lowers the room, and a result that does
     not fit is reported. */
  if (!fits32(outputCapacity)) outputCapacity = VBZ_U32_MAX;
  z_stream s;
  int rc = init_deflate(&s, level);
  if (rc != Z_OK) return rc;
  int64_t result =
      deflate_whole(&s, input, inputLength, output, outputCapacity, dictionary, dictionaryLength);
  deflateEnd(&s);
  return result;
}

/* Keeps zlib's allocated state between runs, which saves setting it up for each input. The level
   is fixed at creation, and runs on one object must not overlap. */
struct vbz_deflater {
  z_stream stream;
};

vbz_deflater* vbz_deflater_create(int32_t level) {
  vbz_deflater* d = malloc(sizeof *d);
  if (d == NULL) return NULL;
  if (init_deflate(&d->stream, level) != Z_OK) {
    free(d);
    return NULL;
  }
  return d;
}

int64_t vbz_deflater_run(vbz_deflater* d, const uint8_t* input, uint64_t inputLength,
                         uint8_t* output, uint64_t outputCapacity, const uint8_t* dictionary,
                         uint64_t dictionaryLength) {
  if (!fits32(inputLength) || !fits32(dictionaryLength)) return Z_MEM_ERROR;
  if (!fits32(outputCapacity)) outputCapacity = VBZ_U32_MAX;
  /* Reset before, not after: whatever the last run left, this one starts afresh. */
  int rc = deflateReset(&d->stream);
  if (rc != Z_OK) return rc;
  return deflate_whole(&d->stream, input, inputLength, output, outputCapacity, dictionary,
                       dictionaryLength);
}

void vbz_deflater_free(vbz_deflater* d) {
  if (d == NULL) return;
  deflateEnd(&d->stream);
  free(d);
}

int64_t vbz_inflate(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                    uint64_t outputCapacity, const uint8_t* dictionary,
                    uint64_t dictionaryLength) {
  if (!fits32(inputLength) || !fits32(dictionaryLength)) return Z_MEM_ERROR;
  if (!fits32(outputCapacity)) outputCapacity = VBZ_U32_MAX;
  z_stream s;
  memset(&s, 0, sizeof s);
  int rc = inflateInit_(&s, ZLIB_VERSION, (int)sizeof(z_stream));
  if (rc != Z_OK) return rc;
  prepare(&s, input, inputLength, output, outputCapacity);
  /* A stream made with a dictionary stops here after its header, before any output, so the second
     call can go on with the same pointers. A dictionary the stream does not ask for is ignored. */
  rc = inflate(&s, Z_FINISH);
  if (rc == Z_NEED_DICT) {
    if (dictionary == NULL || dictionaryLength == 0) {
      inflateEnd(&s);
      return Z_DATA_ERROR;
    }
    /* zlib compares the dictionary's checksum with the one in the header; a wrong dictionary gives
       Z_DATA_ERROR. */
    int set = inflateSetDictionary(&s, dictionary, (uInt)dictionaryLength);
    if (set != Z_OK) {
      inflateEnd(&s);
      return set;
    }
    rc = inflate(&s, Z_FINISH);
  }
  int64_t total = (int64_t)s.total_out;
  uInt leftOut = s.avail_out;
  inflateEnd(&s);
  if (rc == Z_STREAM_END) return total;
  if (rc == Z_OK) return Z_BUF_ERROR;
  /* Z_BUF_ERROR with room left means the input ended before the stream did. */
  if (rc == Z_BUF_ERROR && leftOut > 0) return Z_DATA_ERROR;
  return rc;
}

/* Inflates through a small reused slice and hands each filled part to take, with outputCapacity
   limiting the total. take must copy what it needs, since the next turn overwrites the slice.
   Parts may already have been delivered when an error is returned, so the caller has to discard
   them then. */
int64_t vbz_inflate_into(const uint8_t* input, uint64_t inputLength, uint64_t outputCapacity,
                         const uint8_t* dictionary, uint64_t dictionaryLength, uint8_t* slice,
                         uint64_t sliceLength, int (*take)(void* context, const uint8_t* bytes, uint64_t length),
                         void* context) {
  if (!fits32(inputLength) || !fits32(dictionaryLength) || sliceLength == 0) return Z_MEM_ERROR;
  if (!fits32(sliceLength)) sliceLength = VBZ_U32_MAX;
  z_stream s;
  memset(&s, 0, sizeof s);
  int rc = inflateInit_(&s, ZLIB_VERSION, (int)sizeof(z_stream));
  if (rc != Z_OK) return rc;
  prepare(&s, input, inputLength, slice, 0);
  uint64_t room = outputCapacity;
  for (;;) {
    /* With a capacity of 100 and a slice of 64 the steps are 64, 36 and 0. The turn without room
       lets a stream of exactly 100 bytes still reach its end; a longer one gives Z_BUF_ERROR. */
    const uInt step = (uInt)(room < sliceLength ? room : sliceLength);
    s.next_out = slice;
    s.avail_out = step;
    rc = inflate(&s, Z_NO_FLUSH);
    const uInt made = step - s.avail_out;
    room -= made;
    /* Tested before rc, so bytes made in the same call that ended or failed the stream are still
       delivered. A zero from take stops the run. */
    if (made > 0 && !take(context, slice, made)) {
      rc = VBZ_STOPPED;
      break;
    }
    if (rc == Z_NEED_DICT) {
      if (dictionary == NULL || dictionaryLength == 0) {
        rc = Z_DATA_ERROR;
        break;
      }
      rc = inflateSetDictionary(&s, dictionary, (uInt)dictionaryLength);
      if (rc != Z_OK) break;
      continue;
    }
    if (rc != Z_OK) break;
  }
  int64_t total = (int64_t)s.total_out;
  inflateEnd(&s);
  if (rc == Z_STREAM_END) return total;
  /* No progress was possible: with room left the input ended before the stream did;
   * without, the output filled up. */
  if (rc == Z_BUF_ERROR && room > 0) return Z_DATA_ERROR;
  return rc;
}

uint64_t vbz_deflate_bound(uint64_t inputLength) {
  /* compressBound is zlib's bound for window 15 and memory level 8, the settings used
   * here, and needs no stream; the margin covers the dictionary's identifier. */
  return (uint64_t)compressBound((uLong)inputLength) + 64;
}

uint32_t vbz_crc32(uint32_t crc, const uint8_t* buffer, uint32_t length) {
  /* zlib's own answer throughout: a NULL buffer gives the initial value 0, whatever crc
   * was passed; an empty buffer leaves crc as it is. */
  return (uint32_t)crc32((uLong)crc, buffer, (uInt)length);
}

int64_t vbz_inflate_raw(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                        uint64_t outputCapacity) {
  if (!fits32(inputLength)) return Z_MEM_ERROR;
  if (!fits32(outputCapacity)) outputCapacity = VBZ_U32_MAX;
  z_stream s;
  memset(&s, 0, sizeof s);
  /* Negative window bits mean bare deflate data, without header or checksum. */
  int rc = inflateInit2_(&s, -15, ZLIB_VERSION, (int)sizeof(z_stream));
  if (rc != Z_OK) return rc;
  prepare(&s, input, inputLength, output, outputCapacity);
  rc = inflate(&s, Z_FINISH);
  int64_t total = (int64_t)s.total_out;
  inflateEnd(&s);
  /* Partial output counts as success here: a full buffer or input that ends early returns the
     bytes made so far. vbz_inflate_raw_whole is the variant that demands a complete stream. */
  if (rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR) return total;
  return rc;
}

static int64_t inflateWhole(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                            uint64_t outputCapacity, int windowBits) {
  /* An output capacity beyond 32 bits is refused here, not capped as in vbz_inflate. */
  if (!fits32(inputLength) || !fits32(outputCapacity)) return Z_MEM_ERROR;
  z_stream s;
  memset(&s, 0, sizeof s);
  int rc = inflateInit2_(&s, windowBits, ZLIB_VERSION, (int)sizeof(z_stream));
  if (rc != Z_OK) return rc;
  prepare(&s, input, inputLength, output, outputCapacity);
  rc = inflate(&s, Z_FINISH);
  int64_t total = (int64_t)s.total_out;
  uInt leftOut = s.avail_out;
  inflateEnd(&s);
  if (rc == Z_STREAM_END) return total;
  /* Damage found in the data is damage even when the output happens to be full. */
  if (rc == Z_DATA_ERROR) return Z_DATA_ERROR;
  /* The stream did not end: no room left is reported as a buffer that is too small, room left as
     input that is cut short. */
  return leftOut == 0 ? Z_BUF_ERROR : Z_DATA_ERROR;
}

int64_t vbz_inflate_raw_whole(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                              uint64_t outputCapacity) {
  return inflateWhole(input, inputLength, output, outputCapacity, -15);
}

int64_t vbz_inflate_gzip_whole(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                               uint64_t outputCapacity) {
  /* 31 is window 15 plus 16, which makes zlib accept the gzip wrapper only. Decoding ends with the
     first gzip member; bytes after it are not looked at. */
  return inflateWhole(input, inputLength, output, outputCapacity, 31);
}

int64_t vbz_bunzip2(const uint8_t* input, uint64_t inputLength, uint8_t* output,
                    uint64_t outputCapacity) {
  /* The codes here are bzlib's, not zlib's: BZ_MEM_ERROR is -3, the number zlib uses for
     Z_DATA_ERROR, so callers must not mix the two lists. */
  if (!fits32(inputLength) || !fits32(outputCapacity)) return BZ_MEM_ERROR;
  /* Carries the capacity in and the number of bytes made out. */
  unsigned int outLength = (unsigned int)outputCapacity;
  int rc = BZ2_bzBuffToBuffDecompress((char*)output, &outLength, (char*)input,
                                      (unsigned int)inputLength, 0, 0);
  if (rc == BZ_OK) return (int64_t)outLength;
  return rc;
}
