// libFuzzer target: the message parser, and the mbox reader over the same
// bytes taken as an mbox file. Any input must be read without a crash, a
// leak or undefined behaviour.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mail/MailError.h"
#include "mail/MboxReader.h"
#include "mail/MessageParser.h"

namespace {

// The bytes as a file without touching the disk.
void ReadAsMbox(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("mbox", MFD_CLOEXEC);
  if (fd < 0) return;
  if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
    try {
      mail::MboxReader reader("/proc/self/fd/" + std::to_string(fd));
      for (mail::MboxMessage message; reader.Next(&message);) mail::MessageParser::Parse(message.bytes);
    } catch (const mail::MailError&) {
      // A read error is a refusal, not a fault.
    }
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mail::EnsureGMime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mail::MessageParser::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  ReadAsMbox(data, size);
  return 0;
}
