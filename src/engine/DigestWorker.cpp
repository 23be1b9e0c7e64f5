/*
 * Computes SHA-256 digests on a background thread while the calling thread goes on working.
 * Content bytes gather in filling_, pass through Submit into full_ and are hashed by Run, which
 * leaves the digest of whole content in results_ under its ticket; the emptied buffer returns
 * through free_ for reuse. File jobs end in results_ too, but the worker reads their bytes itself.
 * mutex_ guards the state both threads touch and is released during hashing and reading, while
 * filling_, feeding_ and nextTicket_ are used by the feeding thread alone and need no lock.
 */
#include "engine/DigestWorker.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/Sha256.h"

namespace {

// A file being hashed piece by piece.
class FileDigest {
 public:
  explicit FileDigest(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY)) {}
  ~FileDigest() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDigest(const FileDigest&) = delete;
  FileDigest& operator=(const FileDigest&) = delete;

  // Hashes the next piece; false once the file is read or cannot be.
  bool HashPiece(std::vector<unsigned char>& buffer) {
    if (fd_ < 0) return false;
    ssize_t got;
    // A signal can interrupt read before it delivers anything; that is retried, not counted as a
    // failure.
    do {
      got = ::read(fd_, buffer.data(), buffer.size());
    } while (got < 0 && errno == EINTR);
    // Both an error and the end of the file return false, so failed_ is what lets Result tell them
    // apart.
    if (got < 0) failed_ = true;
    if (got <= 0) return false;
    hash_.Add(buffer.data(), static_cast<std::size_t>(got));
    return true;
  }
  std::optional<QString> Result() {
    if (fd_ < 0 || failed_) return std::nullopt;
    return hash_.HexDigest();
  }

 private:
  int fd_;
  bool failed_ = false;
  Sha256 hash_;
};

}  // namespace

DigestWorker::DigestWorker() : thread_([this] { Run(); }) {}

DigestWorker::~DigestWorker() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex, so that the worker cannot check the flag, miss the change and then
    // sleep through the notification.
    stopping_ = true;
  }
  workQueued_.notify_all();
  thread_.join();
}

DigestWorker::Ticket DigestWorker::BeginContent() {
  feeding_ = nextTicket_++;
  return feeding_;
}

void DigestWorker::AddContent(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    Segment& segment = CurrentSegment();
    // With 131000 of 131072 bytes used, a call with 200 bytes puts 72 here, submits the full
    // buffer and puts 128 in the next.
    const std::size_t piece = std::min(size, kBufferBytes - filling_->bytes.size());
    filling_->bytes.insert(filling_->bytes.end(), bytes, bytes + piece);
    segment.end += piece;
    bytes += piece;
    size -= piece;
    if (filling_->bytes.size() == kBufferBytes) Submit();
  }
}

void DigestWorker::EndContent(bool whole) {
  // Going through CurrentSegment gives even empty content, or content whose last byte just filled
  // a buffer, a zero-length segment to carry the end mark.
  Segment& segment = CurrentSegment();
  segment.last = true;
  segment.whole = whole;
  feeding_ = 0;
}

DigestWorker::Ticket DigestWorker::HashFile(const QString& path) {
  const Ticket ticket = nextTicket_++;
  {
    const std::lock_guard lock(mutex_);
    files_.push_back({ticket, path});
  }
  workQueued_.notify_one();
  return ticket;
}

bool DigestWorker::Ready(Ticket ticket) {
  const std::lock_guard lock(mutex_);
  return results_.count(ticket) != 0;
}

std::optional<QString> DigestWorker::Take(Ticket ticket) {
  Submit();  // the content asked for may still lie in the buffer being filled
  std::unique_lock lock(mutex_);
  // Submit wakes the worker only from kWakeAfter buffers on; with fewer queued it could sleep on
  // while this thread waits for it.
  if (results_.count(ticket) == 0) WakeForBuffersLocked();
  awaited_ = ticket;
  resultMade_.wait(lock, [this, ticket] { return results_.count(ticket) != 0; });
  awaited_ = 0;
  const auto found = results_.find(ticket);
  std::optional<QString> digest = std::move(found->second);
  results_.erase(found);
  return digest;
}

DigestWorker::Segment& DigestWorker::CurrentSegment() {
  if (!filling_) {
    std::unique_lock lock(mutex_);
    if (free_.empty() && buffersMade_ < kBuffers) {
      ++buffersMade_;
      filling_.emplace();
      filling_->bytes.reserve(kBufferBytes);
    } else {
      if (free_.empty()) {
        WakeForBuffersLocked();
        feederWaits_ = true;
        bufferFree_.wait(lock, [this] { return !free_.empty(); });
        feederWaits_ = false;
      }
      filling_ = std::move(free_.front());
      free_.pop_front();
    }
  }
  std::vector<Segment>& segments = filling_->segments;
  // Short documents share a buffer, each with its own segment; a document that crosses into a new
  // buffer gets a further segment under the same ticket.
  if (segments.empty() || segments.back().ticket != feeding_) {
    const std::size_t at = filling_->bytes.size();
    segments.push_back({feeding_, at, at, false, true});
  }
  return segments.back();
}

void DigestWorker::WakeForBuffersLocked() {
  if (workerAsleep_ && !full_.empty()) workQueued_.notify_one();
}

void DigestWorker::WakeFeederLocked() {
  // The feeder waits for a buffer only when all are taken: it is woken when
  // half of them are free again, or when nothing is left to hash.
  if (feederWaits_ && (free_.size() >= kWakeAfter || full_.empty())) bufferFree_.notify_one();
  if (awaited_ != 0 && results_.count(awaited_) != 0) resultMade_.notify_one();
}

void DigestWorker::Submit() {
  if (!filling_ || filling_->segments.empty()) return;
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    full_.push_back(std::move(*filling_));
    wake = workerAsleep_ && full_.size() >= kWakeAfter;
  }
  filling_.reset();
  if (wake) workQueued_.notify_one();
}

void DigestWorker::Run() {
  Sha256 content;
  Ticket contentTicket = 0;
  std::vector<std::pair<Ticket, QString>> made;
  std::optional<FileJob> fileJob;
  std::optional<FileDigest> file;
  std::vector<unsigned char> piece;
  std::unique_lock lock(mutex_);
  for (;;) {
    workerAsleep_ = true;
    workQueued_.wait(lock,
                     [this, &fileJob] { return stopping_ || !full_.empty() || !files_.empty() || fileJob; });
    workerAsleep_ = false;
    if (stopping_) return;
    if (!full_.empty()) {
      Buffer buffer = std::move(full_.front());
      full_.pop_front();
      lock.unlock();
      for (const Segment& segment : buffer.segments) {
        // contentTicket outlives the buffer, so a document spread over several buffers goes on in
        // the same hash; a new ticket restarts it, which also drops what abandoned content left
        // behind.
        if (segment.ticket != contentTicket) {
          content.Restart();
          contentTicket = segment.ticket;
        }
        content.Add(buffer.bytes.data() + segment.begin, segment.end - segment.begin);
        if (!segment.last) continue;
        if (segment.whole) made.emplace_back(segment.ticket, content.HexDigest());
        contentTicket = 0;
      }
      buffer.bytes.clear();
      buffer.segments.clear();
      lock.lock();
      free_.push_back(std::move(buffer));
      for (auto& [ticket, digest] : made) results_[ticket] = std::move(digest);
      made.clear();
      WakeFeederLocked();
      continue;
    }
    // A file, one piece at a time: content queued meanwhile goes first.
    if (!fileJob) {
      fileJob = std::move(files_.front());
      files_.pop_front();
    }
    lock.unlock();
    if (!file) file.emplace(fileJob->path);
    if (piece.empty()) piece.resize(kFilePiece);
    const bool more = file->HashPiece(piece);
    std::optional<QString> digest;
    if (!more) digest = file->Result();
    lock.lock();
    // fileJob and file stay set, so the wait lets the loop through at once, and buffers queued
    // meanwhile are hashed before the next piece.
    if (more) continue;
    results_[fileJob->ticket] = std::move(digest);
    fileJob.reset();
    file.reset();
    WakeFeederLocked();
  }
}
