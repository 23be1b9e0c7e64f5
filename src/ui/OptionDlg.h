#pragma once
// Page 130, folder structure and split option: the folders of the source
// database as a tree with linked three-state check boxes, and the five ways
// to split. The tree is where the folder selection lives: the later pages and
// their workers read it through their parent chain while this page is hidden.

#include "ui/WizardPage.h"

class FolderTree;
class FolderTreeModel;

class OptionDlg : public WizardPage {
  Q_OBJECT

 public:
  explicit OptionDlg(QWidget* parent);

  // The option page that `page`'s chain of parent pages starts from, or null.
  static const OptionDlg* Above(const QWidget* page);

  const FolderTree& Tree() const;
  FolderTreeModel& TreeModel() { return *model_; }

 private:
  void BuildTree();
  void ExpandMarkedItems();
  void OnNext();
  void OnBack();

  FolderTreeModel* model_;
};
