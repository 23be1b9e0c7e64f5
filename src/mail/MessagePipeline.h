#pragma once
// Reads the messages of one source folder on a thread of its own, a few
// messages ahead of the caller, who stores them meanwhile. Parsing and
// hashing a message is done by whichever of the two is free: the reading
// thread takes the newest message not yet taken, the caller the oldest when
// it has nothing to store, so that both cores work whether storing or parsing
// is the longer part (small messages are mostly parsing, large ones packing).
// A bounded queue keeps memory flat; after a large message reading waits
// until the caller has stored it, so that at most one large message is held
// at a time.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "mail/MailSource.h"
#include "mail/ParsedMessage.h"

namespace mail {

struct ReadMessage {
  std::string bytes;     // the message after the separator
  std::string position;  // file, and for mbox files the byte offset
  std::string separator;
  std::string file;
  bool isMessage = true;  // false: the folder could not be read on (`refusal` says why)
  std::string refusal;    // not empty: nothing of it can be imported
  std::string fault;      // not empty: read with this fault, kept whole
  ParsedMessage parsed;
  std::optional<MailFlags> nameFlags;  // Maildir: the file name's flags, which the headers do not override
  bool unreadUnlessSaid = false;       // mbox: a message without state headers is new
  std::uint64_t firstHash = 0, secondHash = 0;  // of `sha256`; with the length, tell identical messages
  std::uint64_t offset = 0;                     // mbox: where the separator line starts
  std::string sha256;                           // of `bytes`, for the import manifest
  std::string messageIdMd5;                     // of the Message-ID, for the import manifest
};

class MessagePipeline {
 public:
  // Starts reading `folder`.
  explicit MessagePipeline(SourceFolder folder);
  // Stops the reading thread, whatever it was doing.
  ~MessagePipeline();
  MessagePipeline(const MessagePipeline&) = delete;
  MessagePipeline& operator=(const MessagePipeline&) = delete;

  // The next message in source order; false when the folder is done.
  bool Next(ReadMessage* message);

 private:
  enum class State { Unexamined, Examining, Examined };
  struct Slot {
    ReadMessage message;
    State state = State::Unexamined;
  };

  void Produce();
  void ReadMbox();
  void ReadFiles();
  // Queues; false when the pipeline is being stopped.
  bool Push(ReadMessage message);
  bool RoomToRead() const;
  Slot* NewestUnexamined();
  Slot* OldestUnexamined();
  // Examines `slot` with the lock released; other slots may come and go meanwhile.
  void ExamineUnlocked(std::unique_lock<std::mutex>& lock, Slot& slot);
  // As the reading thread: examines queued messages until `ready` or
  // stopping, and sleeps when there is none to examine.
  template <typename Ready>
  void WorkUntil(std::unique_lock<std::mutex>& lock, Ready ready);

  SourceFolder folder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Slot> queue_;  // a deque: a slot being examined stays where it is while others come and go
  std::uint64_t queuedBytes_ = 0;
  std::uint64_t inHand_ = 0;  // bytes of the message the caller is storing
  bool done_ = false;
  bool stopping_ = false;
  bool readerWaiting_ = false;
  bool callerWaiting_ = false;
  std::thread thread_;
};

}  // namespace mail
