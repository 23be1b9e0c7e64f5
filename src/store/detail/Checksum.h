#pragma once
// The checksum of every stored part: XXH64 (libxxhash), fast enough to verify
// multi-megabyte bodies on every copy.

#include <cstddef>
#include <cstdint>

namespace store_detail {

std::uint64_t Checksum64(const void* data, std::size_t size, std::uint64_t seed = 0);

}  // namespace store_detail
