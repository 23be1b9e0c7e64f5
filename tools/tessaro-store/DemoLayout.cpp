#include "DemoLayout.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "MailDesign.h"

namespace {

store::ViewDesign View(const char* name) { return {name, 0, false, false}; }
store::ViewDesign Folder(const char* name) { return {name, 0, true, false}; }

std::vector<store::ViewDesign> MakeViews() {
  std::vector<store::ViewDesign> views = MailDesign::Views();
  // "($sent)" differs from a special view name only in letter case; it is an
  // ordinary view, as "By Author" is.
  const std::vector<store::ViewDesign> userViews = {
      View("By Author"),
      View("($sent)"),
      Folder("Projects"),
      Folder("Projects\\Alpha"),
      Folder("Projects\\Alpha\\Specs"),
      Folder("Projects\\Beta"),
      // The archive's year folders were made before the archive folder itself.
      Folder("Archive\\2019"),
      Folder("Archive"),
      Folder("Archive\\2020"),
      Folder("Archive\\2021"),
      Folder("Archive\\2022"),
      Folder("Archive\\2023"),
      Folder("Archive\\2024"),
      // No folder "Customers" exists: only the nested ones.
      Folder("Customers\\Nordwind"),
      Folder("Customers\\Müller & Söhne"),
      // Folders brought over from another mail program, named as it names them.
      Folder("Inbox"),
      Folder("Sent Items"),
      Folder("Drafts"),
      Folder("Deleted Items"),
      Folder("Outbox"),
      Folder("Junk E-mail"),
      {"RSS Feeds", 0, true, true},  // refuses the open that reads its documents
      Folder("Large Mail"),
      Folder("Unread Mail"),
      Folder("Categorized Mail"),
      Folder("Search Folders"),
      Folder("Saved Search"),
      Folder("Calendar"),
      Folder("Tasks"),
      Folder("Journal"),  // stays empty
      Folder("Notes"),
      Folder("Contacts"),
  };
  views.insert(views.end(), userViews.begin(), userViews.end());
  return views;
}

}  // namespace

const std::vector<store::ViewDesign>& DemoLayout::Views() {
  static const std::vector<store::ViewDesign> views = MakeViews();
  return views;
}

std::size_t DemoLayout::FolderCount() {
  return static_cast<std::size_t>(
      std::count_if(Views().begin(), Views().end(), [](const store::ViewDesign& view) { return view.isFolder; }));
}

store::ViewDesign DemoLayout::ExtraFolder(std::size_t n) {
  std::string number = std::to_string(n + 1);
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return {"Clients\\Client " + number, 0, true, false};
}

std::uint16_t DemoLayout::Index(const std::string& name) {
  static const std::map<std::string, std::uint16_t> indices = [] {
    std::map<std::string, std::uint16_t> byName;
    for (std::size_t i = 0; i < Views().size(); ++i) byName[Views()[i].name] = static_cast<std::uint16_t>(i);
    return byName;
  }();
  const auto found = indices.find(name);
  if (found == indices.end())
    throw std::out_of_range("no view or folder \"" + name + "\" in the demo layout");
  return found->second;
}

bool DemoLayout::IsCategorized(const std::string& viewName) {
  return viewName == "By Category" || viewName == "($ByCategory)" || viewName == "By Author";
}
