/*
 * Checks that a list of date rows and the caller's vector of ranges stay in step. The fixture
 * binds the two together; the tests drive the list and then compare two text snapshots, one of the
 * rows shown and one of the records held in the vector. In manual mode row i and record i belong
 * together. A predefined period overwrites the records but leaves the rows alone, and the return
 * to manual mode rebuilds the records from the rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DateRangeList.h"

namespace {

using AddResult = DateRangeList::AddResult;

// The page's list bound to a run state's range list.
class DateRangeListTest : public ::testing::Test {
 protected:
  // The format leaves out seconds, so an end of 23:59:59 prints as 23:59. A test that cares about
  // the last second has to look at it separately.
  static std::string Texts(const std::vector<DateRange>& ranges) {
    std::string out;
    for (const DateRange& r : ranges) {
      out += r.start.Format("%Y-%m-%d %H:%M").toStdString() + ".." +
             r.end.Format("%Y-%m-%d %H:%M").toStdString() + ";";
    }
    return out;
  }
  std::string Rows() const {
    std::string out;
    for (int row = 0; row < list_.RowCount(); ++row) {
      out += list_.RowText(row, 0).toStdString() + " | " + list_.RowText(row, 1).toStdString() + ";";
    }
    return out;
  }

  // Must stay declared before list_: members are built in declaration order, and list_ takes this
  // vector in its constructor.
  std::vector<DateRange> ranges_;
  DateRangeList list_{ranges_};
};

TEST_F(DateRangeListTest, AddedRangeShowsAsARowAndARecord) {
  // The times 09:00 and 18:00 must leave no trace: the record runs from the first day's midnight
  // to the last day's final minute.
  EXPECT_EQ(list_.Add(OleDateTime(2026, 12, 14, 9, 0, 0), OleDateTime(2026, 12, 20, 18, 0, 0)),
            AddResult::Added);
  EXPECT_EQ(Rows(), "Monday, December 14, 2026 | Sunday, December 20, 2026;");
  EXPECT_EQ(Texts(ranges_), "2026-12-14 00:00..2026-12-20 23:59;") << "the record covers whole days";
  EXPECT_EQ(ranges_[0].end.GetSecond(), 59);
}

TEST_F(DateRangeListTest, OneDayAtAnyTimesCoversTheWholeDay) {
  // As moments, the start (17:00) lies after the end (00:00), so comparing the raw times would
  // give EndBeforeStart.
  EXPECT_EQ(list_.Add(OleDateTime(2026, 10, 18, 17, 0, 0), OleDateTime(2026, 10, 18, 0, 0, 0)),
            AddResult::Added)
      << "a picker that lost its time of day gives midnight; the day is what counts";
  EXPECT_EQ(Texts(ranges_), "2026-10-18 00:00..2026-10-18 23:59;");
  EXPECT_EQ(Rows(), "Sunday, October 18, 2026 | Sunday, October 18, 2026;");
}

TEST_F(DateRangeListTest, EndBeforeStartIsRefused) {
  // The end is one second before the start but falls on the previous calendar day, so it is
  // refused, and neither a row nor a record is left behind.
  EXPECT_EQ(list_.Add(OleDateTime(2026, 5, 2, 0, 0, 0), OleDateTime(2026, 5, 1, 23, 59, 59)),
            AddResult::EndBeforeStart);
  EXPECT_STREQ(DateRangeList::kEndBeforeStartMessage, "End date should be greater than Start date");
  EXPECT_EQ(list_.RowCount(), 0);
  EXPECT_TRUE(ranges_.empty());
}

TEST_F(DateRangeListTest, EqualEndsAreAccepted) {
  const OleDateTime moment(2026, 5, 2, 10, 11, 12);
  EXPECT_EQ(list_.Add(moment, moment), AddResult::Added);
  EXPECT_EQ(ranges_.size(), 1u);
}

TEST_F(DateRangeListTest, SameDatesAtOtherTimesAreDuplicates) {
  // An ASSERT, because the cases below mean nothing unless 1 to 3 May is already in the list.
  ASSERT_EQ(list_.Add(OleDateTime(2026, 5, 1, 8, 0, 0), OleDateTime(2026, 5, 3, 8, 0, 0)), AddResult::Added);
  const struct {
    const char* name;
    OleDateTime start, end;
    AddResult expected;
  } cases[] = {
      {"same pair", OleDateTime(2026, 5, 1, 8, 0, 0), OleDateTime(2026, 5, 3, 8, 0, 0), AddResult::Duplicate},
      {"other times", OleDateTime(2026, 5, 1, 0, 0, 0), OleDateTime(2026, 5, 3, 23, 59, 59),
       AddResult::Duplicate},
      {"other end date", OleDateTime(2026, 5, 1, 8, 0, 0), OleDateTime(2026, 5, 4, 8, 0, 0),
       AddResult::Added},
      {"other start date", OleDateTime(2026, 4, 30, 8, 0, 0), OleDateTime(2026, 5, 3, 8, 0, 0),
       AddResult::Added},
  };
  // The cases share one list, so accepted ranges stay in it: the first range plus the two Added
  // cases make the three rows expected below.
  for (const auto& c : cases) EXPECT_EQ(list_.Add(c.start, c.end), c.expected) << c.name;
  EXPECT_EQ(list_.RowCount(), 3);
  EXPECT_EQ(ranges_.size(), 3u) << "one record per row";
}

TEST_F(DateRangeListTest, RemoveTakesTheRowAndItsRecord) {
  list_.Add(OleDateTime(2026, 1, 1, 0, 0, 0), OleDateTime(2026, 1, 2, 0, 0, 0));
  list_.Add(OleDateTime(2026, 2, 1, 0, 0, 0), OleDateTime(2026, 2, 2, 0, 0, 0));
  list_.Add(OleDateTime(2026, 3, 1, 0, 0, 0), OleDateTime(2026, 3, 2, 0, 0, 0));
  // Taking the middle entry shows that the later one closes up: March moves from index 2 to index
  // 1 in rows and records alike.
  EXPECT_TRUE(list_.Remove(1));
  EXPECT_EQ(Texts(ranges_), "2026-01-01 00:00..2026-01-02 23:59;2026-03-01 00:00..2026-03-02 23:59;");
  EXPECT_EQ(list_.RowText(1, 0).toStdString(), "Sunday, March 01, 2026");
  // With two rows left, -1 lies before the first, 2 just past the last and 99 far beyond.
  for (const int row : {-1, 2, 99}) EXPECT_FALSE(list_.Remove(row)) << row;
  EXPECT_EQ(ranges_.size(), 2u) << "a missing row erases nothing";
  // A row or column outside the table gives an empty text; the columns in use are 0 for the start
  // and 1 for the end.
  EXPECT_EQ(list_.RowText(5, 0), QString());
  EXPECT_EQ(list_.RowText(0, 2), QString());
}

TEST_F(DateRangeListTest, PredefinedPeriodReplacesTheRecordsButKeepsTheRows) {
  list_.Add(OleDateTime(2026, 1, 1, 0, 0, 0), OleDateTime(2026, 1, 2, 0, 0, 0));
  const OleDateTime now(2026, 3, 18, 14, 5, 9);

  // Counted from 18 March 2026, period 7 becomes the whole calendar year 2025.
  list_.ApplyPredefined(7, now);
  EXPECT_FALSE(list_.IsManual());
  EXPECT_EQ(Texts(ranges_), "2025-01-01 00:00..2025-12-31 23:59;");
  EXPECT_EQ(list_.RowCount(), 1);

  // Period 0 sets no limit, which the records express as an empty vector.
  list_.ApplyPredefined(0, now);
  EXPECT_TRUE(ranges_.empty()) << "All Time";
}

TEST_F(DateRangeListTest, ManualModeRestoresTheRowsRecords) {
  list_.Add(OleDateTime(2026, 1, 1, 0, 0, 0), OleDateTime(2026, 1, 2, 0, 0, 0));
  list_.Add(OleDateTime(2026, 2, 1, 0, 0, 0), OleDateTime(2026, 2, 2, 0, 0, 0));
  // The period is here to displace the two rows' records, so that UseManual has something to
  // restore.
  list_.ApplyPredefined(4, OleDateTime(2026, 3, 18, 14, 5, 9));
  list_.UseManual();
  EXPECT_TRUE(list_.IsManual());
  EXPECT_EQ(Texts(ranges_), "2026-01-01 00:00..2026-01-02 23:59;2026-02-01 00:00..2026-02-02 23:59;");

  // Add and Remove work index for index with the rows again.
  list_.Add(OleDateTime(2026, 3, 1, 0, 0, 0), OleDateTime(2026, 3, 2, 0, 0, 0));
  EXPECT_TRUE(list_.Remove(0));
  EXPECT_EQ(Texts(ranges_), "2026-02-01 00:00..2026-02-02 23:59;2026-03-01 00:00..2026-03-02 23:59;");
}

TEST_F(DateRangeListTest, RowsChangedInPredefinedModeReachTheRecordsOnlyInManualMode) {
  const OleDateTime now(2026, 3, 18, 14, 5, 9);
  list_.ApplyPredefined(7, now);
  list_.Add(OleDateTime(2026, 1, 1, 0, 0, 0), OleDateTime(2026, 1, 2, 0, 0, 0));
  EXPECT_EQ(Texts(ranges_), "2025-01-01 00:00..2025-12-31 23:59;") << "the period stays";
  // Row 0 is the January row added above.
  EXPECT_FALSE(list_.Remove(1)) << "only one row exists, whatever the records hold";
  list_.UseManual();
  EXPECT_EQ(Texts(ranges_), "2026-01-01 00:00..2026-01-02 23:59;");
}

TEST(DateRangeListStartTest, NewListEmptiesTheRecords) {
  std::vector<DateRange> ranges{{OleDateTime(2020, 1, 1, 0, 0, 0), OleDateTime(2020, 1, 2, 0, 0, 0)}};
  const DateRangeList list(ranges);
  EXPECT_TRUE(list.IsManual());
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_TRUE(ranges.empty());
}

}  // namespace
