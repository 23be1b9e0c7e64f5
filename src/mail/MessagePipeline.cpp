#include "mail/MessagePipeline.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>

#include "mail/MailError.h"
#include "mail/MboxReader.h"
#include "mail/MessageDigests.h"
#include "mail/MessageParser.h"
#include "mail/RegularFile.h"

namespace mail {
namespace {

// One value of the store holds at most 10^9 bytes; a message is kept whole.
constexpr std::uint64_t kMaxMessageBytes = 900'000'000;
constexpr const char* kTooLarge = "larger than a document can hold (900 MB)";
// How far reading may run ahead of storing.
constexpr std::size_t kQueuedMessages = 16;
constexpr std::uint64_t kQueuedBytes = 32 * 1024 * 1024;
// A message this large is read and parsed only while no other is held.
constexpr std::uint64_t kLargeMessageBytes = 16 * 1024 * 1024;

// A second, independent hash over eight bytes at a time; with the length
// and std::hash it tells identical messages apart from merely similar ones.
std::uint64_t WordHash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 0x100000001b3ULL;
    hash ^= hash >> 29;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
  return hash;
}

// What is wrong with a message that can still be read, or empty.
std::string StructuralFault(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return "the message holds NUL bytes";
  if (bytes.find("\n\n") == std::string_view::npos && bytes.find("\n\r\n") == std::string_view::npos)
    return "the header block has no end";
  return std::string();
}

void Examine(ReadMessage& message) {
  if (message.bytes.size() > kMaxMessageBytes) {
    message.refusal = kTooLarge;
    return;
  }
  // Hashed here, on the reading thread, while the caller stores.
  message.sha256 = Sha256Hex(message.bytes);
  message.parsed = MessageParser::Parse(message.bytes, AttachmentContent::Skipped);
  if (!message.parsed.readable) {
    message.refusal = message.parsed.problem;
    return;
  }
  message.messageIdMd5 = Md5Hex(message.parsed.messageId);
  if (message.nameFlags) {
    MailFlags flags = *message.nameFlags;
    if (message.parsed.flags) flags.keywords = std::move(message.parsed.flags->keywords);
    message.parsed.flags = std::move(flags);
  } else if (!message.parsed.flags && message.unreadUnlessSaid) {
    message.parsed.flags = MailFlags();
  }
  if (message.fault.empty()) message.fault = message.parsed.fault;
  if (message.fault.empty()) message.fault = StructuralFault(message.bytes);
  message.firstHash = std::hash<std::string_view>()(message.bytes);
  message.secondHash = WordHash(message.bytes);
}

}  // namespace

MessagePipeline::MessagePipeline(SourceFolder folder)
    : folder_(std::move(folder)), thread_([this] { Produce(); }) {}

MessagePipeline::~MessagePipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool MessagePipeline::Next(ReadMessage* message) {
  std::unique_lock<std::mutex> lock(mutex_);
  inHand_ = 0;  // the previous message is stored
  changed_.notify_all();
  changed_.wait(lock, [this] { return !queue_.empty() || done_; });
  if (queue_.empty()) return false;
  *message = std::move(queue_.front());
  queue_.pop_front();
  queuedBytes_ -= message->bytes.size();
  inHand_ = message->bytes.size();
  lock.unlock();
  changed_.notify_all();
  return true;
}

bool MessagePipeline::Push(ReadMessage message) {
  if (message.isMessage && message.refusal.empty()) Examine(message);
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] {
    return stopping_ || queue_.empty() || (queue_.size() < kQueuedMessages && queuedBytes_ < kQueuedBytes);
  });
  if (stopping_) return false;
  const bool large = message.bytes.size() > kLargeMessageBytes;
  queuedBytes_ += message.bytes.size();
  queue_.push_back(std::move(message));
  changed_.notify_all();
  if (large) changed_.wait(lock, [this] { return stopping_ || (queue_.empty() && inHand_ == 0); });
  return !stopping_;
}

void MessagePipeline::Produce() {
  try {
    if (folder_.format == MailFormat::Mbox) {
      ReadMbox();
    } else {
      ReadFiles();
    }
  } catch (const MailError& error) {
    ReadMessage failure;
    failure.isMessage = false;
    failure.position = folder_.path;
    failure.refusal = std::string("the rest of the folder: ") + error.what();
    Push(std::move(failure));
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

void MessagePipeline::ReadMbox() {
  MboxReader reader(folder_.path, kMaxMessageBytes);
  for (MboxMessage mbox; reader.Next(&mbox);) {
    ReadMessage message;
    message.position = folder_.path + " at byte " + std::to_string(mbox.offset);
    message.separator = std::move(mbox.separator);
    message.file = folder_.path;
    message.offset = mbox.offset;
    message.unreadUnlessSaid = true;
    if (mbox.cutOff) message.fault = "the mbox file ends inside the message";
    if (mbox.tooLarge) message.refusal = kTooLarge;
    message.bytes = std::move(mbox.bytes);
    if (!Push(std::move(message))) return;
  }
}

void MessagePipeline::ReadFiles() {
  for (const std::string& path : folder_.files) {
    ReadMessage message;
    message.position = path;
    message.file = path;
    if (folder_.format == MailFormat::Maildir)
      message.nameFlags = FlagsOfMaildirName(std::filesystem::path(path).filename().string());
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) > kMaxMessageBytes) {
      message.refusal = kTooLarge;
    } else {
      try {
        message.bytes = ReadRegularFile(path);
      } catch (const MailError& error) {
        message.refusal = error.what();
      }
    }
    if (!Push(std::move(message))) return;
  }
}

}  // namespace mail
