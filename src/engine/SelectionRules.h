#pragma once
// Which documents a run copies: all of them, those created within the chosen
// date ranges, or those from the chosen senders.

#include <vector>

#include "app/DateRange.h"
#include "app/OleDateTime.h"
#include "engine/FolderTransfer.h"

class LNDocument;
class OutputSplitPage;

// The document's created time to the second; invalid when its parts make no date.
OleDateTime DocumentDate(const LNDocument& doc);
// Both ends included, to the second; an invalid date matches nothing.
bool IsInRange(const OleDateTime& date, const DateRange& range);

// Every document.
bool SelectAll(const LNDocument& doc);
// Created within any of `ranges` (all documents when there are none).
bool SelectByAnyRange(const LNDocument& doc, const std::vector<DateRange>& ranges);
// Created within range `index` (all documents when there are no ranges; none
// when the index is past the end).
bool SelectByRange(const LNDocument& doc, const std::vector<DateRange>& ranges, int index);
// Has a "Subject" and a sender address among the chosen ones.
bool SelectBySender(const LNDocument& doc);

// The rule of a run started from the output page, by the page that led to it
// and the page's flags.
SelectionRule ChooseSelectionRule(const OutputSplitPage& page);
