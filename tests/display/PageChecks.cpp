/*
 * Checks a window purely from its JSON description, with no live widget involved. LayoutProblems
 * visits each pair of controls once and picks the overlap rule by whether exactly one of the two
 * is a group box. FocusableControls makes a single pass and keeps the listed order. Absent keys
 * read as empty text, false or zero, so an incomplete description raises no error here.
 */
#include "PageChecks.h"

#include <QJsonArray>
#include <QRect>

namespace {

QRect RectOf(const QJsonValue& geometry) {
  // The array is const so that indexing past its end gives an undefined value, which reads as 0.
  // An absent geometry thus becomes a null rectangle, which intersects nothing.
  const QJsonArray box = geometry.toArray();
  return QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
}

QString NameOf(const QJsonObject& control) {
  const QString id = control[QStringLiteral("id")].toString();
  const QString text = control[QStringLiteral("text")].toString();
  // All three values go into one arg call, so a "%1" inside a control's own text is not
  // substituted again.
  return QStringLiteral("%1 %2 \"%3\"").arg(control[QStringLiteral("class")].toString(), id, text.left(40));
}

bool IsGroup(const QJsonObject& control) {
  return control[QStringLiteral("class")].toString() == QLatin1String("QGroupBox");
}

// A control and a group box meet properly when the control lies within the
// box's inner area, or wholly outside the box.
bool MeetProperly(const QJsonObject& group, const QJsonObject& control) {
  const QRect outer = RectOf(group[QStringLiteral("geometry")]);
  const QRect inner = RectOf(group[QStringLiteral("inner")]);
  const QRect rect = RectOf(control[QStringLiteral("geometry")]);
  // With an inner area covering x 10 to 89 of a box covering 0 to 99, a control starting at x 5
  // fails both tests: it crosses the frame.
  return inner.contains(rect) || !outer.intersects(rect);
}

}  // namespace

namespace PageChecks {

QStringList LayoutProblems(const QJsonObject& window) {
  QStringList problems;
  const QString where = QStringLiteral("window %1: ").arg(window[QStringLiteral("name")].toString());
  const QJsonArray controls = window[QStringLiteral("controls")].toArray();
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QJsonObject a = controls[i].toObject();
    if (a[QStringLiteral("cut")].toBool()) problems << where + QStringLiteral("text cut: ") + NameOf(a);
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      const QJsonObject b = controls[j].toObject();
      bool fine = true;
      if (IsGroup(a) && !IsGroup(b)) {
        fine = MeetProperly(a, b);
      } else if (IsGroup(b) && !IsGroup(a)) {
        fine = MeetProperly(b, a);
      } else {
        // Two group boxes are held to the same rule as two plain controls: no shared pixel.
        // Touching is fine, since x 10 with width 20 ends at pixel 29 and a neighbour may start at
        // 30.
        fine = !RectOf(a[QStringLiteral("geometry")]).intersects(RectOf(b[QStringLiteral("geometry")]));
      }
      if (!fine) problems << where + QStringLiteral("overlap: ") + NameOf(a) + QStringLiteral(" / ") + NameOf(b);
    }
  }
  return problems;
}

QStringList FocusableControls(const QJsonObject& window) {
  QStringList ids;
  for (const QJsonValue& control : window[QStringLiteral("controls")].toArray()) {
    // Radio buttons that exclude each other are one stop, at the chosen one; arrows move within.
    const bool otherRadio = control[QStringLiteral("class")].toString() == QLatin1String("QRadioButton") &&
                            !control[QStringLiteral("checked")].toBool();
    if (control[QStringLiteral("focusable")].toBool() && control[QStringLiteral("enabled")].toBool() && !otherRadio) {
      ids << control[QStringLiteral("id")].toString();
    }
  }
  return ids;
}

}  // namespace PageChecks
