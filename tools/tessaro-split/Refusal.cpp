/*
 * Words the refusal of a run and finds out why a source file cannot be read. The reason lives in
 * one process-wide string: NoteRefusal overwrites it, and PrintRefusalJson later joins it with a
 * fixed sentence for the exit code. NoteRefusal therefore has to come first, or the printed reason
 * is empty. SourceUnreadableCause only returns its finding; noting it is left to the caller.
 */
#include "Refusal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SplitOptions.h"

namespace {

QString& LastReason() {
  static QString reason;
  return reason;
}

// The default branch serves kExitSourceRefused, but it would also catch a code that is no refusal,
// such as 9. Ask IsRefusalExit before wording a code here.
QString ResultOf(int exitCode) {
  switch (exitCode) {
    case kExitUsage:
      return QStringLiteral("refused: the command line is not valid");
    case kExitSourceMissing:
      return QStringLiteral("refused: the source cannot be read");
    case kExitNotADatabase:
      return QStringLiteral("refused: the source is not a mail database this version reads");
    case kExitOutputDirMissing:
      return QStringLiteral("refused: the output folder cannot be used");
    case kExitTemplateMissing:
      return QStringLiteral("refused: the template is missing");
    case kExitBadValue:
      return QStringLiteral("refused: a value does not fit");
    case kExitNoSpace:
      return QStringLiteral("refused: not enough free space on the output file system");
    default:
      return QStringLiteral("refused: the source is being written, or a journal lies beside it");
  }
}

// Other errors fall back to the C library's own text, which is copied into a QString at once
// because strerror may reuse its buffer.
QString CauseOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("it does not exist");
    case ENOTDIR:
      return QStringLiteral("a part of its path is not a folder");
    case EACCES:
    case EPERM:
      return QStringLiteral("permission denied");
    case ELOOP:
      return QStringLiteral("its path runs in a loop of symbolic links");
    case ENAMETOOLONG:
      return QStringLiteral("its path or a name in it is too long");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

}  // namespace

void NoteRefusal(const QString& reason) { LastReason() = reason; }

// Relies on the codes 2 to 8 being consecutive in ExitCode. Code 9 lies between the two tests and
// is left out, because that run did finish.
bool IsRefusalExit(int exitCode) {
  return (exitCode >= kExitUsage && exitCode <= kExitNoSpace) || exitCode == kExitSourceRefused;
}

void PrintRefusalJson(int exitCode) {
  const QJsonObject refusal{{QStringLiteral("exitCode"), exitCode},
                            {QStringLiteral("result"), ResultOf(exitCode)},
                            {QStringLiteral("reason"), LastReason()}};
  std::fputs(QJsonDocument(refusal).toJson(QJsonDocument::Indented).constData(), stdout);
}

std::optional<QString> SourceUnreadableCause(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes. errno is read before another
  // call can change it.
  if (::stat(name.constData(), &info) != 0) return CauseOfErrno(errno);
  if (S_ISDIR(info.st_mode)) return QStringLiteral("it is a folder");
  // The file type has to be settled before open(): opening a FIFO for reading would block until
  // some process opens it for writing.
  if (S_ISFIFO(info.st_mode)) return QStringLiteral("it is a pipe (FIFO), not a file");
  if (!S_ISREG(info.st_mode)) return QStringLiteral("it is not a regular file");
  // Actually opening the file lets the system decide on access, which the mode bits alone would
  // not tell.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return CauseOfErrno(errno);
  ::close(fd);
  return std::nullopt;
}
