// A second copy of the wizard that cannot show its "Another instance" box
// says so on standard error and ends, instead of waiting for an answer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "app/InstanceGuard.h"

namespace {

TEST(SecondCopy, WithoutADisplayItSaysSoOnStandardErrorAndEnds) {
  // The guard of a session of the test's own, as the first copy holds it; the
  // copies started below inherit the scope, and a wizard running elsewhere on
  // this machine does not interfere.
  qputenv("TESSARO_INSTANCE_SCOPE", QByteArray("second-copy-test-") + QByteArray::number(QCoreApplication::applicationPid()));
  InstanceGuard first;
  const struct {
    const char* name;
    QStringList set;  // NAME=VALUE
    QStringList unset;
  } cases[] = {
      {"offscreen platform", {QStringLiteral("QT_QPA_PLATFORM=offscreen")}, {}},
      {"no display at all",
       {},
       {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")}},
  };
  for (const auto& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : c.unset) env.remove(name);
    for (const QString& pair : c.set)
      env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QProcess wizard;
    wizard.setProcessEnvironment(env);
    wizard.start(QStringLiteral(TESSARO_BIN_DIR "/tessaro"), {});
    ASSERT_TRUE(wizard.waitForStarted()) << c.name;
    const bool ended = wizard.waitForFinished(120000);
    if (!ended) wizard.kill();
    ASSERT_TRUE(ended) << c.name << ": it waits for an answer nobody can give";
    EXPECT_EQ(wizard.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(wizard.exitCode(), 1) << c.name;
    EXPECT_TRUE(wizard.readAllStandardError().contains("Another instance of application is already running"))
        << c.name;
  }
}

}  // namespace
