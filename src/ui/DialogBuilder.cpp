#include "ui/DialogBuilder.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/DialogUnits.h"
#include "ui/FolderTreeView.h"
#include "ui/LinkButton.h"
#include "ui/ResourceImages.h"

namespace {

QLabel* MakeBitmap(int resource, QWidget* page, const QSize& pixelSize) {
  auto* bitmap = new QLabel(page);
  bitmap->setPixmap(
      ResourceImages::Picture(resource).scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  bitmap->setObjectName(QStringLiteral("bitmap%1").arg(resource));
  return bitmap;
}

QPushButton* MakeButton(const ControlTemplate& control, QWidget* page) {
  auto* button = new QPushButton(QString::fromUtf8(control.caption), page);
  if (control.look.image != 0) {
    button->setIcon(ResourceImages::ButtonImage(control.look.image));
    button->setIconSize(QSize(16, 16));
  }
  if (control.look.toolTip) button->setToolTip(QString::fromUtf8(control.look.toolTip));
  if (control.flags & kDefaultButton) button->setDefault(true);
  return button;
}

QLabel* MakeStatic(const ControlTemplate& control, QWidget* page) {
  auto* label = new QLabel(QString::fromUtf8(control.caption), page);
  // Static text of a dialog starts at the top left of its rectangle.
  label->setAlignment((control.flags & kCentered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  return label;
}

}  // namespace

QWidget* DialogBuilder::MakeControl(const ControlTemplate& control, QWidget* page, const QSize& pixelSize) {
  const QString caption = QString::fromUtf8(control.caption);
  switch (control.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(caption, page);
    case ControlKind::Static:
      return MakeStatic(control, page);
    case ControlKind::Bitmap:
      return MakeBitmap(control.resource, page, pixelSize);
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(page);
      edit->setReadOnly(control.flags & kReadOnly);
      return edit;
    }
    case ControlKind::Button:
    case ControlKind::MenuButton:
      return MakeButton(control, page);
    case ControlKind::Radio:
      return new QRadioButton(caption, page);
    case ControlKind::FolderTree:
      return new FolderTreeView(page);
    case ControlKind::Link:
      return new LinkButton(page);
  }
  return nullptr;
}

void DialogBuilder::Build(const DialogTemplate& dialog, const DialogUnits& units, QWidget* page,
                          QPoint origin) {
  QButtonGroup* radios = nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    const QRect pixels = units.ToPixels(control.rect).translated(origin);
    QWidget* widget = MakeControl(control, page, pixels.size());
    widget->setGeometry(pixels);
    if (control.id != 0) widget->setObjectName(QString::number(control.id));
    if (control.flags & kDisabled) widget->setEnabled(false);
    if (control.kind == ControlKind::Radio) {
      if (!radios || (control.flags & kGroupStart)) radios = new QButtonGroup(page);
      radios->addButton(static_cast<QRadioButton*>(widget), control.id);
    }
  }
}
