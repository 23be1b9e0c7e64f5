#pragma once
// Checksum64 over bytes that arrive in pieces, so that a body can be verified
// while it is copied chunk by chunk; the result equals Checksum64 over all the
// bytes at once.

// The state is kept in the object itself, not on the heap.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <cstddef>
#include <cstdint>

namespace store_detail {

class ChecksumStream {
 public:
  explicit ChecksumStream(std::uint64_t seed) { XXH64_reset(&state_, seed); }

  void Add(const void* data, std::size_t size) { XXH64_update(&state_, data, size); }
  std::uint64_t Value() const { return XXH64_digest(&state_); }

 private:
  XXH64_state_t state_;
};

}  // namespace store_detail
