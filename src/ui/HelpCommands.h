#pragma once
// The commands of the Help menu, the same on every page.

#include <QString>

class QWidget;

namespace HelpCommands {

// "Help": opens the manual at `path` (AppPaths::HelpFilePath() from the menu),
// or says that it is missing.
void ShowHelpManual(const QString& path);
// "Software Homepage", also opened after Close.
void OpenHomePage();
// "About": the about box, modal, over `owner`.
void ShowAbout(QWidget* owner);

}  // namespace HelpCommands
