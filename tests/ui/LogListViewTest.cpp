// The log list: it follows new rows only while scrolled to its end, shows a
// long row in full on hover and copies the selected rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "ui/LogListView.h"

namespace {

QStringList Rows(int from, int count) {
  QStringList rows;
  for (int i = from; i < from + count; ++i) rows << QStringLiteral("row %1").arg(i);
  return rows;
}

TEST(LogListViewTest, FollowsNewRowsOnlyWhileAtTheEnd) {
  LogListView list;
  list.resize(300, 120);
  list.show();
  list.AppendRows(Rows(0, 100));
  QScrollBar* bar = list.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum()) << "at the end, the newest row shows";

  bar->setValue(3);  // the user scrolled up to read
  list.AppendRows(Rows(100, 50));
  EXPECT_EQ(bar->value(), 3) << "not pulled down by new rows";

  bar->setValue(bar->maximum());
  list.AppendRows(Rows(150, 50));
  EXPECT_EQ(bar->value(), bar->maximum()) << "back at the end, it follows again";
}

TEST(LogListViewTest, LongRowsShowOnHoverAndSelectedRowsAreCopied) {
  LogListView list;
  const QString longRow = QStringLiteral("Creating Database: ") + QString(300, QLatin1Char('x'));
  list.AppendRows({QStringLiteral("first"), longRow, QStringLiteral("third")});
  EXPECT_EQ(list.model()->index(1, 0).data(Qt::ToolTipRole).toString(), longRow);

  list.show();
  list.selectionModel()->select(list.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keySequence(&list, QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first\nthird")) << "in list order";
}

}  // namespace
