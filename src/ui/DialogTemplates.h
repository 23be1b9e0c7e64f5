/*
 * Pairs a number with a text for each standard page button and gives access to one dialog template
 * per wizard page. The looks are inline constants, so every source that includes them shares one
 * definition.
 */
#pragma once
// The dialog templates of the wizard, by dialog resource number.

#include "ui/DialogTemplate.h"

namespace DialogTemplates {

// The looks of the standard page buttons.
inline constexpr ButtonLook kHelpLook{145, "Help."};
inline constexpr ButtonLook kNextLook{147, "Click Next to continue process."};
inline constexpr ButtonLook kBackLook{140, "Click back to get on previous page."};
inline constexpr ButtonLook kCloseLook{144, "Close the application."};
inline constexpr ButtonLook kSplitLook{164, "Split NSF file."};
inline constexpr ButtonLook kStopLook{151, "Stop the running process."};
inline constexpr ButtonLook kAddLook{137, "Add"};
inline constexpr ButtonLook kRemoveLook{149, "Remove"};

// Each accessor hands out a const reference, so a page such as FileInfoDlg passes the template
// straight to its WizardPage base and owns nothing.
const DialogTemplate& FileSelection();      // 102
const DialogTemplate& FileInformation();    // 129
const DialogTemplate& FolderOptions();      // 130
const DialogTemplate& SplitBySize();        // 131
const DialogTemplate& SplitByDate();        // 132
const DialogTemplate& SplitBySender();      // 133
const DialogTemplate& OutputAndProgress();  // 134
const DialogTemplate& About();              // 135

}  // namespace DialogTemplates
