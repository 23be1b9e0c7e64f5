#pragma once
// SHA-256 on a thread of its own, so that a run's manifest costs the copy
// little beyond handing bytes over: the content of each copied document, fed
// as the copy reads it, and each output file once it is closed.
//
// Memory stays bounded: content waits in a few buffers of fixed size, and the
// feeding thread waits when they are all full. A file is read in pieces
// between the buffers, which always go first, so that the hash of a closed
// output overlaps the writing of the next one instead of holding it up.
//
// One thread feeds and takes results; the worker thread only hashes.

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

class DigestWorker {
 public:
  using Ticket = std::uint64_t;

  DigestWorker();
  // Leaves whatever is still queued unhashed.
  ~DigestWorker();
  DigestWorker(const DigestWorker&) = delete;
  DigestWorker& operator=(const DigestWorker&) = delete;

  // One document's content: BeginContent, its bytes through AddContent, then
  // EndContent. `whole` false abandons it: its ticket gets no result and must
  // not be taken.
  Ticket BeginContent();
  void AddContent(const void* data, std::size_t size);
  void EndContent(bool whole);

  // The file at `path`, as it is when the worker comes to it.
  Ticket HashFile(const QString& path);

  // Whether the result of `ticket` is there, without waiting.
  bool Ready(Ticket ticket);
  // Waits for the result of `ticket` and forgets it: the lower-case hex
  // SHA-256, or nullopt for a file that could not be read.
  std::optional<QString> Take(Ticket ticket);

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{128} << 10;
  static constexpr std::size_t kBuffers = 8;
  static constexpr std::size_t kFilePiece = std::size_t{256} << 10;
  // A sleeping worker is woken once this many buffers wait for it (or when
  // the feeding thread has to wait), not for each buffer: every wake-up costs
  // both threads a system call and a switch.
  static constexpr std::size_t kWakeAfter = kBuffers / 2;

  // A run of one ticket's bytes within a buffer; `last` ends its content.
  struct Segment {
    Ticket ticket = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool last = false;
    bool whole = true;
  };
  struct Buffer {
    std::vector<unsigned char> bytes;  // capacity kBufferBytes, size what is used
    std::vector<Segment> segments;
  };
  struct FileJob {
    Ticket ticket = 0;
    QString path;
  };

  void Run();
  // Hands the buffer being filled to the worker (if it holds anything).
  void Submit();
  Segment& CurrentSegment();
  // Wakes the worker if it sleeps while buffers wait for it; under mutex_.
  void WakeForBuffersLocked();
  // Wakes the feeding thread if what it waits for is there; under mutex_.
  void WakeFeederLocked();

  std::mutex mutex_;
  std::condition_variable workQueued_;
  std::condition_variable bufferFree_;
  std::condition_variable resultMade_;
  std::deque<Buffer> free_;    // empty buffers
  std::deque<Buffer> full_;    // waiting for the worker, in feeding order
  std::deque<FileJob> files_;  // waiting for the worker
  std::unordered_map<Ticket, std::optional<QString>> results_;
  std::size_t buffersMade_ = 0;
  bool stopping_ = false;
  bool workerAsleep_ = false;
  bool feederWaits_ = false;  // for a free buffer
  Ticket awaited_ = 0;        // the result the feeding thread waits for

  // The feeding thread's own.
  std::optional<Buffer> filling_;
  Ticket nextTicket_ = 1;
  Ticket feeding_ = 0;  // the content being fed

  std::thread thread_;  // last: it starts once everything above is made
};
