#include "ui/PageFactory.h"

#include "ui/FileInfoDlg.h"
#include "ui/OptionDlg.h"

WizardPage* CreateWizardPage(int dialogId, QWidget* parent) {
  switch (dialogId) {
    case 129:
      return new FileInfoDlg(parent);
    case 130:
      return new OptionDlg(parent);
    default:
      // The split pages (131 to 134) are not part of this build yet.
      return nullptr;
  }
}
