#pragma once
// How a body lies in the `item` table. From format version 2 on, a body whose
// stored bytes begin with the zstd frame magic (28 B5 2F FD) is one zstd frame
// holding the body; any other body lies as it is. A body that itself begins
// with those four bytes is therefore always stored as a frame, so that the
// rule never reads a plain body as a packed one. Checksums cover the stored
// bytes, so a body is verified and copied without being unpacked.

#include <cstddef>
#include <memory>
#include <string>

#include "store/LNStatus.h"

namespace store_detail {

class BodyCodec {
 public:
  // True when stored bytes of a format-2 store are a frame (the magic alone
  // decides; `size` may be that of a first piece).
  static bool IsPacked(const void* data, std::size_t size);
  // A frame in a buffer of its own, so that a large one is never copied.
  struct Frame {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;  // 0: no frame
  };
  // The frame to store for a body, when packing makes it at least an eighth
  // smaller or the body must be packed (see above); none when the body is
  // better stored as it is.
  static Frame Pack(const void* data, std::size_t size);
  // `force`: a frame whatever its size.
  static std::string Pack(const void* data, std::size_t size, bool force);
  // The body held by a frame. LNERR_NOTE_DAMAGED when the frame does not
  // unpack or does not state its length.
  static LNSTATUS Unpack(const void* frame, std::size_t size, std::string* body);

 private:
  static Frame PackFrame(const void* data, std::size_t size, bool force);
};

}  // namespace store_detail
