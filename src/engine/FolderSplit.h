#pragma once
// The runs started from the output page. Each is a worker procedure whose
// only argument is the page; it returns when the run has ended and its
// closing message was dismissed.

class OutputSplitPage;

// One output database: all selected folders, by date, or by sender (the page
// that led to the output page and its flags decide).
void RunOneDatabaseSplit(OutputSplitPage& page);
// One output database per taken folder.
void RunPerFolderSplit(OutputSplitPage& page);
// One output database per date range.
void RunPerRangeSplit(OutputSplitPage& page);
// The run that Split starts, chosen by the page that led to the output page,
// m_singleOutput and the folder option; sets the page's flags accordingly.
void RunChosenSplit(OutputSplitPage& page);
