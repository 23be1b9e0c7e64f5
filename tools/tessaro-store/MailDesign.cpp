#include "MailDesign.h"

namespace {

// View type numbers as the design stores them.
constexpr int kStandardOutline = 0;
constexpr int kCalendarStyle = 1;

store::ViewDesign View(const char* name, int type = kStandardOutline) { return {name, type, false, false}; }
store::ViewDesign Folder(const char* name) { return {name, kStandardOutline, true, false}; }

}  // namespace

const std::vector<std::string>& MailDesign::Forms() {
  static const std::vector<std::string> forms = {"Memo", "Reply", "Person", "Group", "Appointment", "Task"};
  return forms;
}

const std::vector<store::ViewDesign>& MailDesign::Views() {
  // ($Inbox), ($Trash) and ($JunkMail) are folders in a mail file; the rest
  // are views the mail client fills by selection.
  static const std::vector<store::ViewDesign> views = {
      View("($All)"),      Folder("($Inbox)"),    View("($Sent)"),     View("($Drafts)"),
      Folder("($Trash)"),  Folder("($JunkMail)"), View("($ToDo)"),     View("($Calendar)", kCalendarStyle),
      View("($Meetings)"), View("($Alarms)"),     View("($Threads)"),  View("($People)"),
      View("My Contacts"), View("Groups"),        View("By Category"), View("($ByCategory)"),
  };
  return views;
}

std::map<std::string, NOTEID> MailDesign::Write(store::StoreWriter& writer) {
  for (const std::string& form : Forms()) writer.AddForm(form);
  std::map<std::string, NOTEID> ids;
  for (const store::ViewDesign& view : Views()) ids[view.name] = writer.AddView(view);
  return ids;
}
