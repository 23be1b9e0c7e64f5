#pragma once
// Reads a file line by line through one buffer, so that memory stays flat
// whatever the file's size. Lines keep their ending ("\n" or "\r\n"); a last
// line without one is returned as it is. NUL bytes are ordinary bytes. A line
// longer than kLongestLine comes in pieces of at least that size, only the
// last of them ending with "\n", so that a file without line ends (a disk
// image, gigabytes of zeros) is never held whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mail {

class LineReader {
 public:
  static constexpr std::size_t kLongestLine = 16 * 1024 * 1024;

  // Throws MailError when the file cannot be opened for reading or is not a
  // regular file.
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; false at the end of the file.
  // Throws MailError on a read error.
  bool Next(std::string_view* line);
  // Appends up to `count` bytes as they stand; returns how many there were.
  std::size_t Read(std::size_t count, std::string* out);
  // The file offset of what Next or Read returns next.
  std::uint64_t Offset() const { return bufferOffset_ + begin_; }
  void Seek(std::uint64_t offset);

 private:
  // Keeps the unread bytes and reads more; false when the file has no more.
  bool Fill();

  std::string path_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // end of the bytes read
  std::uint64_t bufferOffset_ = 0;
  bool atEnd_ = false;
};

}  // namespace mail
