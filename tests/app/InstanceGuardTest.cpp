/*
 * Checks that one InstanceGuard at a time holds a name, within this process and between processes.
 * HolderProcess starts the helper program over two pipes: the helper's answer comes back on one,
 * and closing the other lets it exit. Its constructor returns only after the answer has arrived or
 * the pipe has ended, so a test can go straight on to make its own guard. Nearly every guard gets
 * its name from UniqueName(), which keeps scenarios from disturbing one another.
 */
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "app/InstanceGuard.h"

extern char** environ;

namespace {

// A fresh name per guard scenario, so that parallel test runs never meet.
QString UniqueName() {
  // The process id separates test programs and the counter separates calls within one: process
  // 4711 gets names ending in 4711-0, then 4711-1.
  static std::atomic<int> counter{0};
  return QStringLiteral("Global\\{TessaroGuardTest-%1-%2}").arg(::getpid()).arg(counter++);
}

// The helper program holding a guard in another process. It answers once
// with "held" or "refused" and keeps its guard until its input is closed.
class HolderProcess {
 public:
  explicit HolderProcess(const QString& name) {
    int toChild[2], fromChild[2];
    // Close-on-exec leaves the child only the two ends copied onto its standard streams. If it
    // also inherited the write end of its own input, it would never see that input close, and
    // Finish() would wait forever.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    const std::string nameArg = name.toStdString();
    char* argv[] = {const_cast<char*>(GUARD_HOLDER_PATH), const_cast<char*>(nameArg.c_str()), nullptr};
    // On failure the pid's content is unspecified, so it is set back to the value that Kill() and
    // Reap() take as no child.
    if (posix_spawn(&pid_, GUARD_HOLDER_PATH, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = toChild[1];
    // The parent's copy of the write end is closed by now, so a child that dies or never started
    // ends the read with an empty answer instead of blocking it.
    answer_ = ReadLine(fromChild[0]);
    ::close(fromChild[0]);
  }
  ~HolderProcess() {
    Kill();
    if (input_ >= 0) ::close(input_);
  }

  const std::string& Answer() const { return answer_; }

  // Closes its input; it exits normally.
  void Finish() {
    ::close(input_);
    // Keeps the destructor from closing the same number again, which by then may belong to another
    // file.
    input_ = -1;
    Reap();
  }
  void Kill() {
    if (pid_ <= 0) return;  // never kill(-1): that would reach every process we may signal
    ::kill(pid_, SIGKILL);
    Reap();
  }

 private:
  // Stops at the newline, which is dropped, at the end of the pipe or on an error.
  static std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Waits until the child is really gone, so its guard is too when this returns. Clearing the pid
  // makes a second call harmless, as the system may give a reaped number to another process.
  void Reap() {
    if (pid_ <= 0) return;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  std::string answer_;
};

TEST(InstanceGuardTest, SecondGuardOfTheSameNameIsRefused) {
  const QString name = UniqueName();
  InstanceGuard first(name);
  InstanceGuard second(name);
  EXPECT_EQ(first.LastError(), 0u);
  EXPECT_FALSE(first.AnotherInstanceRuns());
  EXPECT_EQ(second.LastError(), InstanceGuard::kAlreadyExists);
  EXPECT_TRUE(second.AnotherInstanceRuns());
}

TEST(InstanceGuardTest, TheNameBelongsToOneUserAndOneDisplaySession) {
  const struct {
    const char* name;
    unsigned long user;
    const char* session;
    bool sameAsFirst;
  } cases[] = {
      {"the same user on the same display", 1000, ":0", true},
      {"another user on the same machine", 1001, ":0", false},
      {"the same user on another display", 1000, ":1", false},
  };
  const QString first = InstanceGuard::SessionName(1000, QStringLiteral(":0"));
  for (const auto& c : cases) {
    EXPECT_EQ(InstanceGuard::SessionName(c.user, QString::fromLatin1(c.session)) == first, c.sameAsFirst) << c.name;
  }
  // Without arguments the session part comes from this variable. It is unset again below because
  // later tests share the environment.
  qputenv("TESSARO_INSTANCE_SCOPE", "scope-of-a-test");
  EXPECT_EQ(InstanceGuard::SessionName(), InstanceGuard::SessionName(::getuid(), QStringLiteral("scope-of-a-test")))
      << "a test's wizard runs in a scope of its own";
  qunsetenv("TESSARO_INSTANCE_SCOPE");
}

TEST(InstanceGuardTest, ARefusedCopyAsksTheRunningOneToRaiseItsWindow) {
  const QString name = UniqueName();
  InstanceGuard first(name);
  // poll() skips a negative descriptor, so without this check the silence expected below would
  // prove nothing.
  ASSERT_GE(first.RaiseRequests(), 0);
  pollfd request{static_cast<int>(first.RaiseRequests()), POLLIN, 0};
  EXPECT_EQ(::poll(&request, 1, 0), 0) << "no request before a second start";
  InstanceGuard second(name);
  ASSERT_TRUE(second.AnotherInstanceRuns());
  EXPECT_EQ(second.RaiseRequests(), -1) << "a refused copy takes no requests";
  // Waits up to five seconds, where the first poll only looked.
  EXPECT_EQ(::poll(&request, 1, 5000), 1) << "the running copy is asked";
}

TEST(InstanceGuardTest, OtherNamesDoNotCollide) {
  InstanceGuard first(UniqueName());
  InstanceGuard second(UniqueName());
  EXPECT_FALSE(second.AnotherInstanceRuns());
}

TEST(InstanceGuardTest, NameIsFreeAgainOnceTheHolderIsDestroyed) {
  const QString name = UniqueName();
  { InstanceGuard first(name); }
  InstanceGuard again(name);
  EXPECT_FALSE(again.AnotherInstanceRuns());
}

TEST(InstanceGuardTest, AnotherProcessHoldingTheNameRefusesThisOne) {
  const QString name = UniqueName();
  HolderProcess holder(name);
  ASSERT_EQ(holder.Answer(), "held");
  InstanceGuard mine(name);
  EXPECT_TRUE(mine.AnotherInstanceRuns());
}

TEST(InstanceGuardTest, ThisProcessHoldingTheNameRefusesAnotherProcess) {
  const QString name = UniqueName();
  InstanceGuard mine(name);
  HolderProcess holder(name);
  EXPECT_EQ(holder.Answer(), "refused");
}

TEST(InstanceGuardTest, NameIsFreeAfterTheHolderExits) {
  const QString name = UniqueName();
  HolderProcess holder(name);
  // A helper that failed to start would leave the name free as well, and the test would pass
  // without testing anything.
  ASSERT_EQ(holder.Answer(), "held");
  holder.Finish();
  InstanceGuard mine(name);
  EXPECT_FALSE(mine.AnotherInstanceRuns());
}

TEST(InstanceGuardTest, NameIsFreeAfterTheHolderIsKilled) {
  const QString name = UniqueName();
  HolderProcess holder(name);
  ASSERT_EQ(holder.Answer(), "held");
  // SIGKILL lets no destructor run, so the name has to come free through the end of the process
  // itself.
  holder.Kill();
  InstanceGuard mine(name);
  EXPECT_FALSE(mine.AnotherInstanceRuns());
}

}  // namespace
