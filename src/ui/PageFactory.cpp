/*
 * Turns a dialog number into a new page object of the matching class, with `parent` handed to its
 * constructor; numbers outside 129 to 134 fall to the default branch and yield null.
 */
#include "ui/PageFactory.h"

#include "ui/FileInfoDlg.h"
#include "ui/OptionDlg.h"
#include "ui/SaveDlg.h"
#include "ui/SplitdateDlg.h"
#include "ui/SplitmailidDlg.h"
#include "ui/SplitsizeDlg.h"

WizardPage* CreateWizardPage(int dialogId, QWidget* parent) {
  switch (dialogId) {
    case 129:
      return new FileInfoDlg(parent);
    case 130:
      return new OptionDlg(parent);
    case 131:
      return new SplitsizeDlg(parent);
    case 132:
      return new SplitdateDlg(parent);
    case 133:
      return new SplitmailidDlg(parent);
    case 134:
      return new SaveDlg(parent);
    default:
      return nullptr;
  }
}
