#pragma once
// The sender scan: every distinct sender address of the taken folders, for
// the split-by-sender page.

#include "store/LNStatus.h"

class SenderScanPage;

// The worker procedure: lists each new non-empty address on the page, in the
// order first met, and counts each further mail of a listed address (a mail
// in several folders counts once); returns when the closing message was
// dismissed. False when a stop cut the scan short: the list is partial.
bool RunSenderScan(SenderScanPage& page);
// Scans one folder; returns m_continue at its end.
bool ScanSenderFolder(SenderScanPage& page, NOTEID noteId);
