#pragma once
// Reads and parses the messages of one source folder on a thread of its own,
// a few messages ahead of the caller, who stores them meanwhile: parsing and
// writing the store then share the two cores. A bounded queue keeps memory
// flat; after a large message reading waits until the caller has stored it,
// so that at most one large message is held at a time.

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
  void Produce();
  void ReadMbox();
  void ReadFiles();
  // Parses and queues; false when the pipeline is being stopped.
  bool Push(ReadMessage message);
  bool RoomToRead() const;
  // Waits, the lock held, until `ready` or stopping; the caller knows of it.
  template <typename Ready>
  void WaitAsReader(std::unique_lock<std::mutex>& lock, Ready ready);

  SourceFolder folder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ReadMessage> queue_;
  std::uint64_t queuedBytes_ = 0;
  std::uint64_t inHand_ = 0;  // bytes of the message the caller is storing
  bool done_ = false;
  bool stopping_ = false;
  bool readerWaiting_ = false;
  std::thread thread_;
};

}  // namespace mail
