#include "store/detail/BodyCodec.h"

#include <zstd.h>

#include <cstring>
#include <memory>

namespace store_detail {
namespace {

constexpr unsigned char kFrameMagic[] = {0x28, 0xB5, 0x2F, 0xFD};
// The fastest level: import is bound by parsing and writing, and mail text
// packs to about a third at this level already.
constexpr int kLevel = 1;
// Bodies this small gain too little to be worth a frame header and a call.
constexpr std::size_t kSmallestPacked = 128;

struct ContextFree {
  void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
  void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

}  // namespace

BodyCodec::Frame BodyCodec::PackFrame(const void* data, std::size_t size, bool force) {
  // Left uninitialised, the bound's pages beyond the frame are never touched,
  // so packing a large body costs about its frame in memory, not its bound.
  Frame frame;
  const std::size_t bound = ZSTD_compressBound(size);
  frame.bytes = std::make_unique_for_overwrite<char[]>(bound);
  // One context per thread, reused: making one for every body cost more
  // than packing a small one.
  thread_local const std::unique_ptr<ZSTD_CCtx, ContextFree> context(ZSTD_createCCtx());
  if (!context) return Frame();
  const std::size_t packed = ZSTD_compressCCtx(context.get(), frame.bytes.get(), bound, data, size, kLevel);
  if (ZSTD_isError(packed) || (!force && packed > size - size / 8)) return Frame();
  frame.size = packed;
  return frame;
}

bool BodyCodec::IsPacked(const void* data, std::size_t size) {
  return size >= sizeof kFrameMagic && std::memcmp(data, kFrameMagic, sizeof kFrameMagic) == 0;
}

BodyCodec::Frame BodyCodec::Pack(const void* data, std::size_t size) {
  const bool mustPack = IsPacked(data, size);
  if (!mustPack && size < kSmallestPacked) return Frame();
  return PackFrame(data, size, mustPack);
}

std::string BodyCodec::Pack(const void* data, std::size_t size, bool force) {
  const Frame frame = PackFrame(data, size, force);
  return frame.size == 0 ? std::string() : std::string(frame.bytes.get(), frame.size);
}

LNSTATUS BodyCodec::Unpack(const void* frame, std::size_t size, std::string* body) {
  const unsigned long long length = ZSTD_getFrameContentSize(frame, size);
  if (length == ZSTD_CONTENTSIZE_UNKNOWN || length == ZSTD_CONTENTSIZE_ERROR || length > body->max_size())
    return LNERR_NOTE_DAMAGED;
  // Reused as in packing: a context made per body cost more than unpacking it.
  thread_local const std::unique_ptr<ZSTD_DCtx, ContextFree> context(ZSTD_createDCtx());
  if (!context) return LNERR_IO;
  body->resize(static_cast<std::size_t>(length));
  const std::size_t unpacked = ZSTD_decompressDCtx(context.get(), body->data(), body->size(), frame, size);
  if (ZSTD_isError(unpacked) || unpacked != length) return LNERR_NOTE_DAMAGED;
  return LNNOERROR;
}

}  // namespace store_detail
