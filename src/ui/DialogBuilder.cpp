/*
 * Turns the control records of a dialog template into live Qt widgets. Build walks the list in
 * order, converts each rectangle to pixels, has MakeControl create the widget, then applies
 * geometry, object name, disabled state and radio grouping. The page is the widgets' parent and so
 * deletes them. List order matters: it sets the tab order, and a widget made later lies above an
 * earlier one it overlaps, so a group box must come before the controls inside it.
 */
#include "ui/DialogBuilder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

#include "ui/CCheckListCtrl.h"
#include "ui/DatePicker.h"
#include "ui/DialogUnits.h"
#include "ui/FolderTreeView.h"
#include "ui/GridLineDelegate.h"
#include "ui/LinkButton.h"
#include "ui/LogListView.h"
#include "ui/ResourceImages.h"

namespace {

// The picture is stretched to the rectangle without keeping its proportions. A bitmap with
// identifier 0 keeps the name given here, such as bitmap153, because Build renames only controls
// that have an identifier.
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

QLineEdit* MakeEdit(const ControlTemplate& control, QWidget* page) {
  auto* edit = new QLineEdit(page);
  edit->setReadOnly(control.flags & kReadOnly);
  // The star admits an empty box, so a reader of the text must expect no digits at all. The
  // validator limits typing, not text set by code.
  if (control.flags & kDigitsOnly) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  }
  return edit;
}

// A report list: rows of text under a header, no tree lines, whole rows selected.
QTreeWidget* MakeListView(const ControlTemplate& control, QWidget* page) {
  auto* list = new QTreeWidget(page);
  // A QTreeWidget starts with one column; removing it lets the page's own columns begin at 0.
  list->setColumnCount(0);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->header()->setStretchLastSection(false);
  // A view does not own its delegate, so the list is passed as the delegate's parent.
  if (control.flags & kGridLines) list->setItemDelegate(new GridLineDelegate(list));
  return list;
}

CCheckListCtrl* MakeCheckList(const ControlTemplate& control, QWidget* page) {
  auto* list = new CCheckListCtrl(page);
  list->SetGridLines(control.flags & kGridLines);
  return list;
}

QProgressBar* MakeProgressBar(QWidget* page) {
  auto* bar = new QProgressBar(page);
  bar->setTextVisible(false);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

}  // namespace

// Build uses the widget at once, so a new ControlKind needs its case here; the switch has no
// default, which lets a compiler warn about one left out.
QWidget* DialogBuilder::MakeControl(const ControlTemplate& control, QWidget* page, const QSize& pixelSize) {
  const QString caption = QString::fromUtf8(control.caption);
  switch (control.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(caption, page);
    case ControlKind::Static:
      return MakeStatic(control, page);
    case ControlKind::Bitmap:
      return MakeBitmap(control.resource, page, pixelSize);
    case ControlKind::Edit:
      return MakeEdit(control, page);
    case ControlKind::Button:
    case ControlKind::MenuButton:
      return MakeButton(control, page);
    case ControlKind::Radio:
      return new QRadioButton(caption, page);
    case ControlKind::FolderTree:
      return new FolderTreeView(page);
    case ControlKind::Link:
      return new LinkButton(page);
    case ControlKind::ListView:
      return MakeListView(control, page);
    case ControlKind::LogList:
      return new LogListView(page);
    case ControlKind::ProgressBar:
      return MakeProgressBar(page);
    case ControlKind::DropDownList:
      return new QComboBox(page);
    case ControlKind::DatePicker:
      return new DatePicker(page);
    case ControlKind::CheckList:
      return MakeCheckList(control, page);
  }
  return nullptr;
}

void DialogBuilder::Build(const DialogTemplate& dialog, const DialogUnits& units, QWidget* page,
                          QPoint origin) {
  QButtonGroup* radios = nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    QRect pixels = units.ToPixels(control.rect).translated(origin);
    QWidget* widget = MakeControl(control, page, pixels.size());
    // A drop-down list's rectangle includes its opened list; closed it is one line high.
    if (control.kind == ControlKind::DropDownList) pixels.setHeight(widget->sizeHint().height());
    widget->setGeometry(pixels);
    // DialogPage::Control looks controls up by this name.
    if (control.id != 0) widget->setObjectName(QString::number(control.id));
    if (control.flags & kDisabled) widget->setEnabled(false);
    if (control.kind == ControlKind::Radio) {
      // Radio buttons join the latest group until kGroupStart opens another. On the date page 1008
      // and 1009 form one group, then 1010 opens a second that 1011 joins. The control identifier
      // doubles as the button's id in its group.
      if (!radios || (control.flags & kGroupStart)) radios = new QButtonGroup(page);
      radios->addButton(static_cast<QRadioButton*>(widget), control.id);
    }
  }
}
