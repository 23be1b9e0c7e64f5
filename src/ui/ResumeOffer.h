#pragma once
// Before a split starts: the offer to go on with an interrupted one.

class DialogPage;
class SplitPage;

// When the page's output folder holds a run of this source with the same
// selection that was stopped or killed before its end, asks whether to resume
// it: Yes loads it into page.m_resume (the split then goes on into its
// databases), No starts anew. Without such a run, nothing is asked and the
// split starts anew. page.m_folderTree and the split's values must be set.
void OfferResume(DialogPage& dialog, SplitPage& page);
