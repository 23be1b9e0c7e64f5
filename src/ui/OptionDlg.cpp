/*
 * Shows the folders found by the scan as a tree and leads to the page for the chosen way of
 * splitting or saving. The constructor creates the model, fills it and connects it to the view;
 * OnNext() then reads the radio buttons. Later pages can reach the tree through Above() and
 * Tree().
 */
#include "ui/OptionDlg.h"

#include <QRadioButton>
#include <functional>

#include "app/TessaroApp.h"
#include "engine/FolderTreeBuilder.h"
#include "ui/DialogTemplates.h"
#include "ui/FolderTreeModel.h"
#include "ui/FolderTreeView.h"
#include "ui/ResourceImages.h"

namespace {

constexpr int kPictureSide = 16;

}  // namespace

OptionDlg::OptionDlg(QWidget* parent)
    : WizardPage(DialogTemplates::FolderOptions(), parent),
      model_(new FolderTreeModel(ResourceImages::Strip(166, kPictureSide), this)) {
  // One choice is set from the start, so Next has a defined target.
  Control<QRadioButton>(1008)->setChecked(true);
  BuildTree();
  ConnectButton(1000, &OptionDlg::OnNext);
  ConnectButton(1001, &OptionDlg::OnBack);
}

const OptionDlg* OptionDlg::Above(const QWidget* page) {
  // Starts at the parent, so the page itself is not considered. Finding nothing gives null, which
  // callers must expect.
  for (QWidget* parent = page->parentWidget(); parent; parent = parent->parentWidget()) {
    if (auto* options = qobject_cast<const OptionDlg*>(parent)) return options;
  }
  return nullptr;
}

const FolderTree& OptionDlg::Tree() const { return model_->Tree(); }

void OptionDlg::BuildTree() {
  CTessaroApp& app = TessaroApp();
  // Build() runs this before it returns, so capturing the local reference is sound.
  model_->Build([&app](FolderTree& tree) {
    BuildFolderTree(app.m_sourcePath, app.m_folders, app.m_folderNames, tree);
  });
  auto* view = Control<FolderTreeView>(1006);
  view->setModel(model_);
  view->setIconSize(QSize(kPictureSide, kPictureSide));
  // Comes after setModel(), since a view can expand only indexes of the model it holds.
  ExpandMarkedItems();
}

void OptionDlg::ExpandMarkedItems() {
  const FolderTree& tree = model_->Tree();
  auto* view = Control<FolderTreeView>(1006);
  // A std::function, because the lambda has to call itself by name. Siblings are walked in the
  // loop and children by recursion; kNoItem ends both.
  const std::function<void(TreeItem)> expandFrom = [&](TreeItem first) {
    for (TreeItem item = first; item != FolderTree::kNoItem; item = tree.GetNextSiblingItem(item)) {
      if (tree.IsExpanded(item)) view->expand(model_->IndexOf(item));
      // Also descends below collapsed items, so a marked item deeper down is open once its parent
      // is.
      expandFrom(tree.GetChildItem(item));
    }
  };
  expandFrom(tree.GetRootItem());
}

void OptionDlg::OnNext() {
  if (Control<QRadioButton>(1008)->isChecked()) {
    OpenNextPage(131, QStringLiteral("Split size dialog cannot be created"));
  } else if (Control<QRadioButton>(1009)->isChecked()) {
    OpenNextPage(132, QStringLiteral("Split Date dialog cannot be created"));
  } else if (Control<QRadioButton>(1010)->isChecked()) {
    OpenNextPage(133, QStringLiteral("Split Sender email-id dialog cannot be created"));
  } else {
    CTessaroApp& app = TessaroApp();
    // Any choice other than 1011 that reaches this branch stores 0. It is set before the page
    // opens, so that page can already read it.
    app.m_singleOutput = Control<QRadioButton>(1011)->isChecked() ? 1 : 0;
    // The origin is recorded only when the page did open.
    if (OpenNextPage(134, QStringLiteral("Save dialog cannot be created"))) app.m_savePageFrom = 130;
  }
}

void OptionDlg::OnBack() { GoBack(); }
