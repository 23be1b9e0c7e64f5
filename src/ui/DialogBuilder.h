#pragma once
// Makes a dialog template's controls on a page: one widget per control,
// placed by converting its rectangle from dialog units with the page's font.

#include <QPoint>

#include "ui/DialogTemplate.h"

class DialogUnits;
class QWidget;

class DialogBuilder {
 public:
  // `origin` is where the template's 0,0 lies on `page` (inside its border).
  static void Build(const DialogTemplate& dialog, const DialogUnits& units, QWidget* page, QPoint origin);

 private:
  static QWidget* MakeControl(const ControlTemplate& control, QWidget* page, const QSize& pixelSize);
};
