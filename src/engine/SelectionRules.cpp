/*
 * Decides for one document at a time whether a run copies it, by created time or by sender.
 * ChooseSelectionRule picks one of these tests from the app's and the page's state; the sender
 * test goes first and ignores date ranges.
 */
#include "engine/SelectionRules.h"

#include "app/TessaroApp.h"
#include "engine/SenderAddress.h"
#include "engine/SplitPage.h"
#include "store/LNDocument.h"

OleDateTime DocumentDate(const LNDocument& doc) {
  const LNDatetime created = doc.GetCreated();
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  created.GetDate(&month, &day, &year);
  created.GetTime(&hour, &minute, &second);
  return OleDateTime(year, month, day, hour, minute, second);
}

bool IsInRange(const OleDateTime& date, const DateRange& range) {
  // A range ending on 31 January at 00:00:00 takes a document created at that very second, but not
  // one created at 00:00:01.
  return (date > range.start && date < range.end) || date == range.start || date == range.end;
}

bool SelectAll(const LNDocument&) { return true; }

bool SelectByAnyRange(const LNDocument& doc, const std::vector<DateRange>& ranges) {
  if (ranges.empty()) return true;
  const OleDateTime date = DocumentDate(doc);
  for (const DateRange& range : ranges) {
    if (IsInRange(date, range)) return true;
  }
  return false;
}

bool SelectByRange(const LNDocument& doc, const std::vector<DateRange>& ranges, int index) {
  if (ranges.empty()) return true;
  if (index < 0 || static_cast<std::size_t>(index) >= ranges.size()) return false;
  return IsInRange(DocumentDate(doc), ranges[static_cast<std::size_t>(index)]);
}

bool SelectBySender(const LNDocument& doc) {
  const std::optional<QString> address = SenderAddressOf(doc);
  return address && TessaroApp().m_selectedSenders.count(*address) != 0;
}

SelectionRule ChooseSelectionRule(const OutputSplitPage& page) {
  const CTessaroApp& app = TessaroApp();
  if (app.m_savePageFrom == 133) return SelectBySender;
  if (app.m_dateRanges.empty() || page.m_selectedFolders) return SelectAll;
  if (page.m_perRange) {
    // Holds the page by reference and reads m_currentRange at each call, so one rule follows the
    // run from range to range; the page must outlive it.
    return [&page](const LNDocument& doc) {
      return SelectByRange(doc, TessaroApp().m_dateRanges, page.m_currentRange);
    };
  }
  return [](const LNDocument& doc) { return SelectByAnyRange(doc, TessaroApp().m_dateRanges); };
}
