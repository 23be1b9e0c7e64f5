// libFuzzer target: the check of a rollback journal beside a store, fed the
// journal's bytes. A journal that reads as one is judged against its own
// first page image (as a file untouched since the write began) and against
// that image with its last byte changed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/detail/JournalCheck.h"
#include "store/detail/StoreIdentity.h"

using store_detail::JournalVerdict;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view journal(reinterpret_cast<const char*>(data), size);
  (void)store_detail::FindIdentity(journal);
  store_detail::JournalFacts facts;
  if (store_detail::ParseJournal(journal, &facts) != JournalVerdict::Applies) return 0;
  const JournalVerdict untouched = store_detail::JudgeJournal(facts, facts.firstImage);
  // A file still at the journal's first image is the journal's own, unless
  // the image is no store of ours.
  if (untouched != JournalVerdict::Applies && untouched != JournalVerdict::OtherStore &&
      untouched != JournalVerdict::NoIdentity && untouched != JournalVerdict::PageSizeDiffers)
    std::abort();
  std::string changed(facts.firstImage);
  changed.back() = static_cast<char>(changed.back() ^ 1);
  (void)store_detail::JudgeJournal(facts, changed);
  return 0;
}
