/*
 * Hashes one contiguous buffer in a single call, keeping no state.
 */
#include "store/detail/Checksum.h"

#include <xxhash.h>

namespace store_detail {

std::uint64_t Checksum64(const void* data, std::size_t size, std::uint64_t seed) {
  return XXH64(data, size, seed);
}

}  // namespace store_detail
