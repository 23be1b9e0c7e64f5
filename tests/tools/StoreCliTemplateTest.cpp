// The template database: written by `tessaro-store template` and by the build
// as sample.nsf beside the programs.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "StoreCli.h"
#include "store/LNDatabase.h"
#include "store/LNNote.h"
#include "store/LNNotesSession.h"
#include "store/LNViewFolder.h"
#include "store/LNViewFolderArray.h"
#include "store/StoreWriter.h"

namespace {

// Has the command line tool write template databases and checks what is in them. One test opens
// the new file through the store library and compares its note counts and its views, each view
// reduced to a type and a folder flag under its name. The other compares the views that the info
// command reports for the built sample with those of a template written on the spot.
struct ViewShape {
  int type = 0;
  bool folder = false;
};

// The views and folders of a store, read through the store library.
std::map<std::string, ViewShape> ViewsOf(const std::string& path, std::size_t* documents,
                                         std::size_t* forms) {
  LNNotesSession session;
  LNDatabase db;
  // EXPECT and not ASSERT, since a fatal assertion can only return from a void function and this
  // one returns the map. After a failure the reads below still run.
  EXPECT_EQ(session.Initialize(), LNNOERROR);
  EXPECT_EQ(session.GetDatabase(path, &db), LNNOERROR);
  EXPECT_EQ(db.Open(), LNNOERROR);
  LNViewFolderArray views;
  db.GetViewFolders(&views, true);
  std::map<std::string, ViewShape> shapes;
  for (std::uint32_t i = 0; i < views.GetCount(); ++i) {
    const LNViewFolder view = views[i];
    // The name is the key, so a second view of the same name would overwrite the first.
    shapes[view.GetName().str()] = {view.GetType(), view.IsFolder()};
  }
  *documents = store::ListNotes(db, NOTE_CLASS_DOCUMENT).size();
  *forms = store::ListNotes(db, NOTE_CLASS_FORM).size();
  db.Close();
  return shapes;
}

TEST(StoreCliTemplate, HoldsTheMailDesignAndNoDocument) {
  QTemporaryDir dir;
  const QString path = dir.filePath("template.nsf");
  const StoreCliResult result = StoreCli::Run({"template", path});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

  std::size_t documents = 0;
  std::size_t forms = 0;
  const std::map<std::string, ViewShape> views = ViewsOf(path.toStdString(), &documents, &forms);
  EXPECT_EQ(documents, 0u);
  EXPECT_EQ(forms, 6u);  // Memo, Reply, Person, Group, Appointment, Task
  // This is a subset, not the full list: a view missing here does not fail the test.
  const std::map<std::string, ViewShape> expected = {
      {"($All)", {0, false}},        {"($Sent)", {0, false}},     {"($Drafts)", {0, false}},
      {"($ToDo)", {0, false}},       {"($Meetings)", {0, false}}, {"($People)", {0, false}},
      {"My Contacts", {0, false}},   {"Groups", {0, false}},      {"By Category", {0, false}},
      {"($ByCategory)", {0, false}}, {"($Inbox)", {0, true}},     {"($Trash)", {0, true}},
  };
  for (const auto& [name, shape] : expected) {
    // Fatal, because at() below throws for a name that is not in the map.
    ASSERT_EQ(views.count(name), 1u) << name;
    EXPECT_EQ(views.at(name).type, shape.type) << name;
    EXPECT_EQ(views.at(name).folder, shape.folder) << name;
  }
  EXPECT_EQ(views.count("($Calendar)"), 1u);
  // The splits make it themselves in every output database.
  EXPECT_EQ(views.count("Contact Folder"), 0u);
}

TEST(StoreCliTemplate, BuildPlacesTheSameTemplateBesideThePrograms) {
  const QString sample = QStringLiteral(TESSARO_BIN_DIR "/sample.nsf");
  ASSERT_TRUE(QFileInfo(sample).isFile()) << sample.toStdString();
  QTemporaryDir dir;
  const QString fresh = dir.filePath("fresh.nsf");
  ASSERT_EQ(StoreCli::Run({"template", fresh}).exitCode, 0);

  const QJsonDocument built = StoreCli::Json({"info", sample, "--json"});
  EXPECT_EQ(built["documents"].toInt(), 0);
  // Array equality covers the order too, so both stores must list the same views in the same
  // sequence.
  EXPECT_EQ(built["views"].toArray(), StoreCli::Json({"info", fresh, "--json"})["views"].toArray());
}

}  // namespace
