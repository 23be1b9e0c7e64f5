/*
 * Checks a batch request and turns its sources into a job file with one JSON line per mailbox.
 * WriteBatchPlan first tries the split options and makes the output root, then CollectSources
 * lists the mailboxes, RefuseDuplicates compares the files behind them, and NameOutputs gives them
 * distinct folder names. Nothing is written to the job file until these steps have passed. The
 * position of a mailbox in the shared vector becomes its job index, so the order of collection
 * fixes the numbering.
 */
#include "BatchPlan.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "BatchJob.h"
#include "SplitOptions.h"

namespace {

void Say(const QString& message) { std::fprintf(stderr, "tessaro-split: %s\n", qPrintable(message)); }

struct Mailbox {
  QString path;   // absolute, as found
  QString given;  // the argument, list line or folder it came from
  // Empty until NameOutputs fills it in.
  QString name;
};

bool IsBelow(const QString& path, const QString& folder) {
  // The added slash keeps "/out2/a" from counting as below "/out". The test compares text only, so
  // both paths must be canonical.
  return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The *.nsf files below `folder`, in a stable order; the output root is left
// out so that a plan made again does not take earlier outputs for mailboxes.
QStringList SearchFolder(const QString& folder, const QString& outputRoot) {
  QStringList found;
  // Without QDir::CaseSensitive the filter also finds "MAIL.NSF", which BaseName shortens in the
  // same way. Links to folders are not followed.
  QDirIterator it(folder, {QStringLiteral("*.nsf")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = QFileInfo(it.next()).absoluteFilePath();
    // The output root is canonical, so links in the path of the file's folder must be resolved
    // before the two can be compared.
    const QString canonicalFolder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (!IsBelow(canonicalFolder, outputRoot)) found.append(path);
  }
  // The directory gives its entries in no fixed order, and the order here decides the job indexes.
  found.sort();
  return found;
}

// Returns the exit code: a list or source that is missing, one below the output root.
int CollectSources(const BatchPlanRequest& request, const QString& outputRoot,
                   std::vector<Mailbox>& mailboxes) {
  // Sources from list files come before those given directly, and so get the lower job indexes.
  std::vector<std::pair<QString, QString>> named;  // path, where it was given
  for (const QString& listPath : request.sourceLists) {
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
      Say(QStringLiteral("cannot read the list of sources '%1': %2").arg(listPath, list.errorString()));
      return kExitSourceMissing;
    }
    QTextStream lines(&list);
    // Blank lines and # lines are skipped but still counted, so the number in a message is the
    // line an editor shows.
    for (int number = 1; !lines.atEnd(); ++number) {
      const QString line = lines.readLine().trimmed();
      if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
        named.emplace_back(line, QStringLiteral("%1, line %2").arg(listPath).arg(number));
    }
  }
  for (const QString& source : request.sources) named.emplace_back(source, source);

  // The loop goes on after a bad source so that one run names them all; the last bad one decides
  // the exit code. A folder without mailboxes only gives a warning.
  int exitCode = kExitOk;
  for (const auto& [path, given] : named) {
    const QFileInfo info(path);
    if (info.isDir()) {
      const QStringList found = SearchFolder(info.absoluteFilePath(), outputRoot);
      if (found.isEmpty()) Say(QStringLiteral("warning: no *.nsf below the folder '%1'").arg(path));
      for (const QString& file : found) mailboxes.push_back({file, given, {}});
    } else if (info.isFile() && IsBelow(info.canonicalFilePath(), outputRoot)) {
      // A re-run moves an unfinished job's folder aside, and a mailbox in it with it.
      Say(QStringLiteral("the source '%1' (%2) lies below the output root").arg(path, given));
      exitCode = kExitBadValue;
    } else if (info.isFile()) {
      mailboxes.push_back({info.absoluteFilePath(), given, {}});
    } else {
      Say(QStringLiteral("the source '%1' (%2) does not exist").arg(path, given));
      exitCode = kExitSourceMissing;
    }
  }
  return exitCode;
}

// The same file reached twice, also through a link or a second name, would
// be split twice into two output folders.
bool RefuseDuplicates(const std::vector<Mailbox>& mailboxes) {
  // Device and inode identify the file itself, and stat() follows links, so a symbolic link and a
  // hard link both lead to the same key. The pointers stay valid because the vector does not
  // change here.
  std::map<std::pair<dev_t, ino_t>, const Mailbox*> seen;
  bool unique = true;
  for (const Mailbox& mailbox : mailboxes) {
    struct stat status {};
    if (::stat(QFile::encodeName(mailbox.path).constData(), &status) != 0) {
      Say(QStringLiteral("cannot read the source '%1'").arg(mailbox.path));
      // A source that cannot be examined stops the plan too, as it cannot be told apart from the
      // others.
      unique = false;
      continue;
    }
    const auto [it, added] = seen.emplace(std::pair{status.st_dev, status.st_ino}, &mailbox);
    if (!added) {
      Say(QStringLiteral("'%1' (%2) and '%3' (%4) are the same mailbox; give it once")
              .arg(it->second->path, it->second->given, mailbox.path, mailbox.given));
      unique = false;
    }
  }
  return unique;
}

QString BaseName(const QString& path) {
  const QString fileName = QFileInfo(path).fileName();
  return fileName.endsWith(QLatin1String(".nsf"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
}

// The name with `depth` of the mailbox's parent folders before it.
QString NameWithParents(const QString& path, int depth) {
  QStringList parts = QFileInfo(path).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // For /srv/alice/mail.nsf, depth 0 gives "mail", 1 gives "alice-mail" and 2 gives
  // "srv-alice-mail". A greater depth changes nothing, because the start is held at 0; NameOutputs
  // uses this to see that a name can grow no further.
  parts = parts.mid(std::max<qsizetype>(0, parts.size() - depth));
  parts.append(BaseName(path));
  return parts.join(QLatin1Char('-'));
}

// Output folders are named after their mailboxes. Mailboxes of the same name
// (compared without case: a shared volume may ignore it) get the names of
// their parent folders before it until the names differ: "alice-mail",
// "bob-mail". Names that still meet are refused.
bool NameOutputs(std::vector<Mailbox>& mailboxes) {
  for (const Mailbox& mailbox : mailboxes) {
    // Testing the base name is enough: a name with parents contains a hyphen, and the reserved one
    // does not.
    if (BaseName(mailbox.path).compare(QLatin1String(kSetAsideFolderName), Qt::CaseInsensitive) == 0) {
      Say(QStringLiteral("the output name '%1' of '%2' is kept for set-aside outputs; rename the mailbox")
              .arg(BaseName(mailbox.path), mailbox.path));
      return false;
    }
  }
  // Each mailbox has its own depth, and names are worked out anew in every round. With
  // /srv/alice/mail.nsf and /srv/bob/mail.nsf, the first round finds "mail" twice and raises both
  // depths; the second finds "alice-mail" and "bob-mail" and ends the loop. It must end, since a
  // path has only so many parents to add.
  std::vector<int> depth(mailboxes.size(), 0);
  for (;;) {
    std::map<QString, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < mailboxes.size(); ++i) {
      mailboxes[i].name = NameWithParents(mailboxes[i].path, depth[i]);
      byName[mailboxes[i].name.toCaseFolded()].push_back(i);
    }
    bool grown = false;
    bool refused = false;
    for (const auto& [folded, members] : byName) {
      if (members.size() < 2) continue;
      bool memberGrew = false;
      for (const std::size_t i : members) {
        // A mailbox whose parents are used up keeps its name, while others in the group may still
        // grow away from it.
        if (NameWithParents(mailboxes[i].path, depth[i] + 1) != mailboxes[i].name) {
          ++depth[i];
          memberGrew = true;
        }
      }
      if (memberGrew) {
        grown = true;
        continue;
      }
      // No member can grow any more. /x/Mail.nsf and /x/mail.nsf end here, as "x-Mail" and
      // "x-mail" are equal without case.
      QStringList paths;
      for (const std::size_t i : members) paths.append(mailboxes[i].path);
      Say(QStringLiteral("the output folders of %1 would all be named '%2'; rename one of them")
              .arg(paths.join(QStringLiteral(", ")), mailboxes[members[0]].name));
      refused = true;
    }
    if (refused) return false;
    if (!grown) break;
  }
  for (std::size_t i = 0; i < mailboxes.size(); ++i) {
    if (depth[i] > 0) {
      Say(QStringLiteral("'%1' goes to '%2': another mailbox has the name '%3'")
              .arg(mailboxes[i].path, mailboxes[i].name, BaseName(mailboxes[i].path)));
    }
  }
  return true;
}

}  // namespace

int WriteBatchPlan(const BatchPlanRequest& request) {
  QString error;
  // The two placeholders fill the places of source and output folder, so that a mistake in the
  // split options shows up now and not in every job.
  const QStringList probe =
      request.splitArguments + QStringList{QStringLiteral("SOURCE"), QStringLiteral("OUTDIR")};
  const std::optional<SplitOptions> options = ParseSplitOptions(probe, &error);
  if (!options || options->action != SplitOptions::Action::Split) {
    Say(options ? QStringLiteral("a batch plan needs the split's --mode") : error);
    return kExitUsage;
  }
  if (request.outputRoot.isEmpty()) {
    Say(QStringLiteral("a batch plan needs --output-root FOLDER"));
    return kExitUsage;
  }
  if (QFileInfo::exists(request.jobFile)) {
    Say(QStringLiteral("the job file '%1' exists already; a plan never replaces one").arg(request.jobFile));
    return kExitBadValue;
  }
  if (!QDir().mkpath(request.outputRoot)) {
    Say(QStringLiteral("cannot make the output root '%1'").arg(request.outputRoot));
    return kExitOutputDirMissing;
  }
  // canonicalFilePath() is empty for a path that does not exist, so the root has to be made first.
  // With an empty root, IsBelow would take any absolute path for one below it.
  const QString outputRoot = QFileInfo(request.outputRoot).canonicalFilePath();

  std::vector<Mailbox> mailboxes;
  if (const int collected = CollectSources(request, outputRoot, mailboxes); collected != kExitOk)
    return collected;
  if (mailboxes.empty()) {
    Say(QStringLiteral("no mailboxes to plan"));
    return kExitUsage;
  }
  if (!RefuseDuplicates(mailboxes) || !NameOutputs(mailboxes)) return kExitBadValue;

  // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed plan leaves
  // no partial job file.
  QSaveFile file(request.jobFile);
  if (!file.open(QIODevice::WriteOnly)) {
    Say(QStringLiteral("cannot write the job file '%1': %2").arg(request.jobFile, file.errorString()));
    return kExitWriteFailed;
  }
  for (std::size_t i = 0; i < mailboxes.size(); ++i) {
    BatchJob job;
    job.index = static_cast<int>(i);
    job.name = mailboxes[i].name;
    job.source = mailboxes[i].path;
    job.output = QDir(outputRoot).filePath(job.name);
    // RunBatchJob parses what --json makes the split print. The source path is absolute, so the
    // job does not depend on the folder it is started from.
    job.arguments = request.splitArguments + QStringList{QStringLiteral("--json"), job.source, job.output};
    // Compact JSON holds no line breaks, which keeps one job on one line as ReadJobFile needs it.
    file.write(QJsonDocument(job.Json()).toJson(QJsonDocument::Compact) + '\n');
  }
  if (!file.commit()) {
    Say(QStringLiteral("cannot write the job file '%1': %2").arg(request.jobFile, file.errorString()));
    return kExitWriteFailed;
  }
  std::fprintf(stderr, "tessaro-split: %zu jobs planned in %s (indexes 0 to %zu)\n", mailboxes.size(),
               qPrintable(request.jobFile), mailboxes.size() - 1);
  return kExitOk;
}
