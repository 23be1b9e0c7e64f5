#include "mail/MessagePipeline.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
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

// The first 128 bits of the message's SHA-256: with the length they tell
// identical messages, at no cost beyond the digest the manifest needs anyway
// (two hashes of their own were two more passes over every byte).
void IdentityHashes(const std::string& sha256Hex, std::uint64_t* first, std::uint64_t* second) {
  std::from_chars(sha256Hex.data(), sha256Hex.data() + 16, *first, 16);
  std::from_chars(sha256Hex.data() + 16, sha256Hex.data() + 32, *second, 16);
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
  IdentityHashes(message.sha256, &message.firstHash, &message.secondHash);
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

// Once the queue is full, reading sleeps until the caller has taken most of
// it, not a single message: waking per message made a context switch of
// every message, and on a busy machine each wake-up waits for a core.
bool MessagePipeline::RoomToRead() const {
  return queue_.empty() || (queue_.size() <= kQueuedMessages / 4 && queuedBytes_ <= kQueuedBytes / 4);
}

MessagePipeline::Slot* MessagePipeline::NewestUnexamined() {
  for (auto slot = queue_.rbegin(); slot != queue_.rend(); ++slot)
    if (slot->state == State::Unexamined) return &*slot;
  return nullptr;
}

MessagePipeline::Slot* MessagePipeline::OldestUnexamined() {
  for (Slot& slot : queue_)
    if (slot.state == State::Unexamined) return &slot;
  return nullptr;
}

void MessagePipeline::ExamineUnlocked(std::unique_lock<std::mutex>& lock, Slot& slot) {
  slot.state = State::Examining;
  lock.unlock();
  Examine(slot.message);
  lock.lock();
  slot.state = State::Examined;
  if (callerWaiting_) changed_.notify_all();
}

bool MessagePipeline::Next(ReadMessage* message) {
  std::unique_lock<std::mutex> lock(mutex_);
  inHand_ = 0;  // the previous message is stored
  if (readerWaiting_ && RoomToRead()) changed_.notify_all();
  for (;;) {
    if (!queue_.empty() && queue_.front().state == State::Examined) break;
    if (Slot* slot = OldestUnexamined()) {
      ExamineUnlocked(lock, *slot);
      continue;
    }
    if (done_ && queue_.empty()) return false;
    // Only the reading thread's examining of the oldest message is left to wait for.
    callerWaiting_ = true;
    changed_.wait(lock);
    callerWaiting_ = false;
  }
  *message = std::move(queue_.front().message);
  queue_.pop_front();
  queuedBytes_ -= message->bytes.size();
  inHand_ = message->bytes.size();
  if (readerWaiting_ && RoomToRead()) changed_.notify_all();
  return true;
}

bool MessagePipeline::Push(ReadMessage message) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (queue_.size() >= kQueuedMessages || queuedBytes_ >= kQueuedBytes)
    WorkUntil(lock, [this] { return RoomToRead(); });
  if (stopping_) return false;
  const bool large = message.bytes.size() > kLargeMessageBytes;
  const bool examined = !message.isMessage || !message.refusal.empty();
  queuedBytes_ += message.bytes.size();
  queue_.push_back({std::move(message), examined ? State::Examined : State::Unexamined});
  if (callerWaiting_) changed_.notify_all();
  if (large) WorkUntil(lock, [this] { return queue_.empty() && inHand_ == 0; });
  return !stopping_;
}

template <typename Ready>
void MessagePipeline::WorkUntil(std::unique_lock<std::mutex>& lock, Ready ready) {
  while (!stopping_ && !ready()) {
    if (Slot* slot = NewestUnexamined()) {
      ExamineUnlocked(lock, *slot);
      continue;
    }
    readerWaiting_ = true;
    changed_.wait(lock, [&] { return stopping_ || ready() || NewestUnexamined() != nullptr; });
    readerWaiting_ = false;
  }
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
  std::unique_lock<std::mutex> lock(mutex_);
  // What is read is examined here too; the caller takes its share meanwhile.
  WorkUntil(lock, [this] { return NewestUnexamined() == nullptr; });
  done_ = true;
  lock.unlock();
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
