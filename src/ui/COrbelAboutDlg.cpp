/*
 * Fills the controls of the dialog template, found by their numeric ids, with texts and addresses
 * from the Product constants, all in the constructor. Three link buttons go through SetUpLink, two
 * labels share semibold_, and button 1 closes the dialog as accepted.
 */
#include "ui/COrbelAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "ui/DialogTemplates.h"
#include "ui/LinkButton.h"
#include "ui/ProductSettings.h"

COrbelAboutDlg::COrbelAboutDlg(QWidget* parent)
    : DialogPage(DialogTemplates::About(), parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, 0),
      semibold_(QStringLiteral("Arial")) {
  semibold_.setPixelSize(15);
  semibold_.setWeight(QFont::DemiBold);
  // Guides the choice of a substitute when Arial is not installed.
  semibold_.setStyleHint(QFont::SansSerif);

  SetUpLink(1000, "", Product::kWebSite, "Company website");
  SetUpLink(1003, "mailto:", Product::kSupportMail, "Support email address");
  SetUpLink(1010, "mailto:", Product::kSalesMail, "Sales email address");
  for (const auto& [id, text] : {std::pair{1026, Product::kNotice}, std::pair{1027, Product::kAppTitle}}) {
    auto* line = Control<QLabel>(id);
    line->setText(QString::fromUtf8(text));
    line->setFont(semibold_);
  }
  connect(Control<QPushButton>(1), &QPushButton::clicked, this, &QDialog::accept);
}

void COrbelAboutDlg::SetUpLink(int id, const char* prefix, const char* address, const char* toolTip) {
  auto* link = Control<LinkButton>(id);
  link->SetLink(QString::fromUtf8(prefix), QString::fromUtf8(address));
  // Comes after SetLink, so that the size follows the new text.
  link->ShrinkToText();
  link->setToolTip(QString::fromUtf8(toolTip));
}
