#pragma once
// Makes the wizard's pages by dialog number, for the page that opens them.

class QWidget;
class WizardPage;

// A new, hidden page `dialogId` with `parent` as its parent page; null when
// this build has no such page, which the opening page reports as a page that
// cannot be created.
WizardPage* CreateWizardPage(int dialogId, QWidget* parent);
