/*
 * Hands out bytes from one buffer in which begin_ and end_ bound the unread part. Next and Read
 * both take from begin_ and call Fill when they run short, so they can be mixed freely. Fill moves
 * the bytes and may reallocate, which is why a line from Next lasts only until the next call.
 */
#include "mail/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "mail/MailError.h"
#include "mail/RegularFile.h"

namespace mail {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

LineReader::LineReader(const std::string& path) : path_(path), buffer_(kChunk) {
  fd_ = OpenRegularFile(path);
}

LineReader::~LineReader() { ::close(fd_); }

bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    // Grows by what begin_ loses, so Offset() stays the same across the move.
    bufferOffset_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  // A long line grew the buffer; give the memory back once it is read.
  if (end_ == 0 && buffer_.size() > 2 * kChunk) buffer_.assign(kChunk, '\0');
  // Keeps at least 32 KiB free: a read of zero bytes would look like the end of the file.
  if (buffer_.size() - end_ < kChunk / 2) buffer_.resize(buffer_.size() + kChunk);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw MailError("cannot read " + path_ + ": " + std::strerror(errno));
  if (got == 0) atEnd_ = true;
  end_ += static_cast<std::size_t>(got);
  return got > 0;
}

bool LineReader::Next(std::string_view* line) {
  std::size_t searched = begin_;
  for (;;) {
    const void* newline = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (newline != nullptr) {
      const std::size_t stop = static_cast<const char*>(newline) - buffer_.data() + 1;
      *line = std::string_view(buffer_.data() + begin_, stop - begin_);
      begin_ = stop;
      return true;
    }
    const std::size_t scanned = end_ - begin_;
    if (scanned >= kLongestLine || !Fill()) break;
    // Fill has moved the unread bytes, so the place is recomputed from begin_; bytes already
    // searched are not searched again.
    searched = begin_ + scanned;
  }
  if (begin_ == end_) return false;
  *line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

std::size_t LineReader::Read(std::size_t count, std::string* out) {
  std::size_t copied = 0;
  while (copied < count) {
    if (begin_ == end_ && !Fill()) break;
    const std::size_t take = std::min(count - copied, end_ - begin_);
    out->append(buffer_.data() + begin_, take);
    begin_ += take;
    copied += take;
  }
  return copied;
}

void LineReader::Seek(std::uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
    throw MailError("cannot read " + path_ + ": " + std::strerror(errno));
  bufferOffset_ = offset;
  begin_ = end_ = 0;
  // Lets reading go on after the end was reached once.
  atEnd_ = false;
  if (buffer_.size() > 2 * kChunk) buffer_.assign(kChunk, '\0');
}

}  // namespace mail
