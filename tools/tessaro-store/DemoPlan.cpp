/*
 * Draws up the whole mailbox as a list of planned documents, before anything is written. The
 * constructor plans each kind in turn, giving every document a creation time, a body size and the
 * views and folders it is in, then sorts by time and finally marks a few documents as damaged. One
 * generator serves all of it, so the order of the planning calls, and of the draws within them, is
 * part of what a seed means. In most loops the first documents are placed by fixed rules, so that
 * small mailboxes still show the special cases. ScaleValuesTo may be called afterwards and changes
 * sizes only.
 */
#include "DemoPlan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "DemoCast.h"
#include "DemoLayout.h"
#include "store/LNDatetime.h"

namespace {

constexpr std::int64_t kTicksPerSecond = 100;
constexpr std::int64_t kTicksPerDay = 24 * 60 * 60 * kTicksPerSecond;
constexpr int kFirstYear = 2019;
constexpr int kLastYear = 2026;
// Mail of the last half year before the mailbox's last day still sits in the inbox.
constexpr std::int64_t kRecentDays = 180;

// Tried once per mail by MaybeAttach, which mail filed in "Large Mail" skips because it has its
// own attachment.
constexpr double kAttachmentChance = 0.02;
constexpr double kSecondFolderChance = 0.03;
constexpr double kCategoryChance = 0.05;
constexpr double kNoSubjectChance = 0.003;
constexpr double kReplyChance = 0.35;
// Mails with an attachment of several MB: one, and one more per this many.
constexpr std::uint64_t kMailsPerLargeMail = 5000;
// Received mails filed into a second folder whatever chance says, so that
// even the smallest demo has them.
constexpr std::uint64_t kSurelyInTwoFolders = 3;

// Bounds of one item when the payload is scaled to a target size.
constexpr std::uint64_t kSmallestBody = 64;
// The lower bounds above zero also matter: a scaled body never becomes 0, which would mean no
// body.
constexpr std::uint64_t kLargestBody = 4ull << 20;
constexpr std::uint64_t kSmallestAttachment = 512;
constexpr std::uint64_t kLargestAttachment = 64ull << 20;

const std::vector<std::string> kCategories = {"Customers", "Internal", "Travel", "Follow-up", "Private"};
// Every name here must exist in DemoLayout, or Place throws. At least two different names are
// needed, since PlaceAlsoElsewhere redraws until it gets one other than the mail's first folder.
const std::vector<std::string> kSecondFolders = {"Projects\\Alpha",  "Customers\\Nordwind", "Unread Mail",
                                                 "Categorized Mail", "Search Folders",      "Saved Search",
                                                 "($Inbox)"};
// PlanSent derives the subject topic from the name; anything but the two project folders is
// treated as Nordwind's.
const std::vector<std::string> kSentFolders = {"Projects\\Alpha", "Projects\\Beta", "Customers\\Nordwind"};

// Where a received mail is filed, and what that says about the mail.
struct Home {
  // Homes() uses designated initializers, which must follow the order of these fields.
  const char* folder = "";     // empty: in no folder, only in the views
  int weight = 1;              // how often, relative to the others
  const char* topic = "";      // what its subjects are about; empty: anything
  int firstYear = kFirstYear;  // created in these years
  int lastYear = kLastYear;
  // When set, firstYear and lastYear are ignored.
  bool recent = false;           // created in the last half year
  const char* sender = nullptr;  // always from this sender
  bool categorized = false;
  bool withoutSubject = false;
};

// Order matters: received mail number i goes to entry i until the list is used up. The weights add
// up to 88, so the inbox with 22 takes about a quarter of the mail placed by chance. The entry
// without a folder has to stay last, because HomeIndex and PickHome fall back on the last one.
const std::vector<Home>& Homes() {
  static const std::vector<Home> homes = {
      {.folder = "($Inbox)", .weight = 22, .recent = true},
      {.folder = "($Trash)"},
      {.folder = "($JunkMail)", .sender = "Prize Office"},
      {.folder = "Projects", .weight = 2, .topic = "project portfolio"},
      {.folder = "Projects\\Alpha", .weight = 5, .topic = "Alpha"},
      {.folder = "Projects\\Alpha\\Specs", .weight = 3, .topic = "Alpha specification"},
      {.folder = "Projects\\Beta", .weight = 4, .topic = "Beta"},
      {.folder = "Archive\\2019", .weight = 4, .firstYear = 2019, .lastYear = 2019},
      {.folder = "Archive", .firstYear = 2019, .lastYear = 2024},
      {.folder = "Archive\\2020", .weight = 4, .firstYear = 2020, .lastYear = 2020},
      {.folder = "Archive\\2021", .weight = 4, .firstYear = 2021, .lastYear = 2021},
      {.folder = "Archive\\2022", .weight = 4, .firstYear = 2022, .lastYear = 2022},
      {.folder = "Archive\\2023", .weight = 4, .firstYear = 2023, .lastYear = 2023},
      {.folder = "Archive\\2024", .weight = 4, .firstYear = 2024, .lastYear = 2024},
      {.folder = "Customers\\Nordwind", .weight = 4, .topic = "Nordwind order", .sender = "Lukas Meyer"},
      {.folder = "Customers\\Müller & Söhne",
       .weight = 4,
       .topic = "Müller & Söhne contract",
       .sender = "Tom Keller"},
      // Brought over from another mail program in 2021.
      {.folder = "Inbox", .weight = 3, .lastYear = 2021},
      {.folder = "Deleted Items", .lastYear = 2021},
      {.folder = "Junk E-mail", .lastYear = 2021, .sender = "Prize Office"},
      {.folder = "RSS Feeds", .weight = 3, .sender = "Orbel Newsletter"},
      {.folder = "Large Mail", .weight = 0},  // only the mails with large attachments
      {.folder = "Unread Mail", .recent = true},
      {.folder = "Categorized Mail", .categorized = true},
      {.folder = "Search Folders"},
      {.folder = "Saved Search"},
      {.folder = "Notes", .withoutSubject = true},
      {.weight = 4},
  };
  return homes;
}

// The senders that no folder insists on, given to the first mails in turn so
// that every one of them has mail even in the smallest demo.
std::vector<std::size_t> FreeSenders() {
  // PlanReceived takes an index modulo the size of this list, so at least one sender must remain
  // free.
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < DemoCast::Senders().size(); ++i) {
    const bool fixedByHome = std::any_of(Homes().begin(), Homes().end(), [&](const Home& home) {
      return home.sender != nullptr && DemoCast::SenderIndex(home.sender) == i;
    });
    if (!fixedByHome) free.push_back(i);
  }
  return free;
}

std::int64_t YearStart(int year) { return LNDatetime(year, 1, 1).Ticks(); }
// The end is exclusive: one day past the start of 30 November 2026, which makes that the last day
// with documents.
std::int64_t MailboxEnd() { return LNDatetime(2026, 11, 30).Ticks() + kTicksPerDay; }

// The comparisons are made on doubles before the cast back, so a huge factor ends at the upper
// bound instead of overflowing. For a body, 1,000 bytes at 2.5 give 2,500, and at 0.01 they give
// 10, raised to 64.
std::uint64_t Scaled(std::uint64_t bytes, double factor, std::uint64_t smallest, std::uint64_t largest) {
  const double scaled = std::round(static_cast<double>(bytes) * factor);
  if (scaled <= static_cast<double>(smallest)) return smallest;
  if (scaled >= static_cast<double>(largest)) return largest;
  return static_cast<std::uint64_t>(scaled);
}

// The file bytes that the bodies and attachments take after scaling by `factor`.
std::uint64_t ScaledFileBytes(const std::vector<PlannedDocument>& documents, double factor,
                              DemoPlan::FileBytesOfValue fileBytesOf) {
  // Has to use the same bounds as the final loop of ScaleValuesTo, or the factor found here would
  // not yield the total that was measured.
  std::uint64_t total = 0;
  for (const PlannedDocument& document : documents) {
    if (document.bodyBytes > 0) {
      total += fileBytesOf(Scaled(document.bodyBytes, factor, kSmallestBody, kLargestBody));
    }
    for (std::uint64_t bytes : document.attachmentBytes) {
      total += fileBytesOf(Scaled(bytes, factor, kSmallestAttachment, kLargestAttachment));
    }
  }
  return total;
}

std::size_t HomeIndex(const std::string& folder) {
  for (std::size_t i = 0; i < Homes().size(); ++i) {
    if (folder == Homes()[i].folder) return i;
  }
  // An unknown name ends up at the home without a folder.
  return Homes().size() - 1;
}

bool IsIn(const PlannedDocument& document, const std::string& placeName) {
  const std::uint16_t place = DemoLayout::Index(placeName);
  return std::find(document.places.begin(), document.places.end(), place) != document.places.end();
}

}  // namespace

DemoPlan::DemoPlan(std::uint64_t mails, std::uint64_t seed, std::size_t extraFolders, std::size_t extraSenders)
    : extraFolders_(extraFolders), extraSenders_(extraSenders), rng_(SplitMix64::Stream(seed, 0x9A4)) {
  // 20,000 mails split into 3,600 sent, 200 drafts and 16,200 received. The min keeps the drafts
  // within what is left, so the unsigned subtraction below cannot wrap: for 1 mail there is 1
  // draft and nothing received.
  const std::uint64_t sent = mails * 18 / 100;
  const std::uint64_t drafts = std::min(mails - sent, std::max<std::uint64_t>(2, mails / 100));
  PlanReceived(mails - sent - drafts);
  PlanSent(sent);
  PlanDrafts(drafts);
  PlanContacts(std::max<std::uint64_t>(8, mails / 100), std::max<std::uint64_t>(3, mails / 2000));
  PlanAppointments(std::max<std::uint64_t>(6, mails / 40));
  PlanTasks(std::max<std::uint64_t>(4, mails / 100));
  // Stable, so documents with equal times keep their planning order and the result is the same
  // with any standard library. The index after this sort is the position by which a document's
  // content and UNID are drawn.
  std::stable_sort(documents_.begin(), documents_.end(),
                   [](const PlannedDocument& a, const PlannedDocument& b) { return a.created < b.created; });
  PlanDamage();
}

void DemoPlan::ScaleValuesTo(std::uint64_t fileBytes, FileBytesOfValue fileBytesOf) {
  // The file bytes grow with the factor, so bisection finds it.
  double low = 0;
  // Doubles from 1 until the target is reached: a needed factor of 5.3 stops at 8. The upper
  // bounds on sizes can keep the total below any target, and then the limit of 1e9 ends the loop.
  double high = 1;
  while (ScaledFileBytes(documents_, high, fileBytesOf) < fileBytes && high < 1e9) high *= 2;
  // Each step halves the interval and keeps the end that reaches the target in high, which is why
  // high is applied below. A target of 0 drives the factor towards 0 and leaves every size at its
  // lower bound.
  for (int step = 0; step < 60; ++step) {
    const double middle = (low + high) / 2;
    (ScaledFileBytes(documents_, middle, fileBytesOf) < fileBytes ? low : high) = middle;
  }
  for (PlannedDocument& document : documents_) {
    if (document.bodyBytes > 0) {
      document.bodyBytes = Scaled(document.bodyBytes, high, kSmallestBody, kLargestBody);
    }
    for (std::uint64_t& size : document.attachmentBytes) {
      size = Scaled(size, high, kSmallestAttachment, kLargestAttachment);
    }
  }
}

void DemoPlan::PlanReceived(std::uint64_t count) {
  const std::vector<Home>& homes = Homes();
  const std::vector<std::size_t> freeSenders = FreeSenders();
  // The first mails visit every home once, then come the further large
  // mails, then a few mails in two folders; the rest is left to chance.
  const std::uint64_t coverageEnd = homes.size();
  // With 16,200 received mails and 27 homes, mails 0 to 26 visit the homes, 27 to 29 go to "Large
  // Mail", 30 to 32 get an extra folder for certain, and chance decides from 33 on. With fewer
  // mails than homes, the later homes stay unvisited.
  const std::uint64_t largeEnd = coverageEnd + count / kMailsPerLargeMail;
  const std::uint64_t twoFolderEnd = largeEnd + kSurelyInTwoFolders;
  std::uint64_t spread = 0;  // mails handed to SpreadOverExtras
  for (std::uint64_t i = 0; i < count; ++i) {
    const Home& home = homes[i < coverageEnd ? i : i < largeEnd ? HomeIndex("Large Mail") : PickHome()];
    const std::string folder = home.folder;
    PlannedDocument& mail = AddDocument(DocumentKind::Received, SizeBetween(384, 6144));
    mail.created = home.recent ? CreatedRecently() : CreatedBetween(home.firstYear, home.lastYear);
    // A home's own sender comes first, then the free senders in turn during the first round, then
    // a weighted pick.
    mail.sender = home.sender != nullptr ? DemoCast::SenderIndex(home.sender)
                  : i < coverageEnd      ? freeSenders[i % freeSenders.size()]
                                         : PickSender();
    mail.topic = home.topic;
    mail.isReply = rng_.Chance(kReplyChance);
    // The short circuits here and in the next line skip a draw when the home already decides the
    // matter, so swapping the operands would change every later document.
    mail.hasSubject = !home.withoutSubject && !rng_.Chance(kNoSubjectChance);
    if (home.categorized || rng_.Chance(kCategoryChance)) mail.category = rng_.Pick(kCategories);
    if (!folder.empty()) Place(mail, folder);
    if ((i >= largeEnd && i < twoFolderEnd) || rng_.Chance(kSecondFolderChance))
      PlaceAlsoElsewhere(mail, folder);
    if (folder == "Large Mail") {
      mail.attachmentBytes.push_back(static_cast<std::uint64_t>(rng_.Between(2 << 20, 7 << 20)));
    } else {
      MaybeAttach(mail);
    }
    // Mail from a home with its own sender is left out, since an added sender would replace it.
    // The separate counter leaves no gaps, so each added folder and sender is reached in turn.
    if (i >= twoFolderEnd && home.sender == nullptr) SpreadOverExtras(mail, spread++);
    Place(mail, "($Threads)");
    Place(mail, "By Author");
    // Must follow PlaceAlsoElsewhere, which may give the mail a category.
    PlaceByCategory(mail);
  }
}

void DemoPlan::SpreadOverExtras(PlannedDocument& mail, std::uint64_t i) {
  // The first ones visit every added folder and sender once; then half of
  // the mails go to added ones at random. No draw is made without them.
  if (extraFolders_ > 0) {
    // The value extraFolders_ itself stands for "none". The added folder joins the home folder
    // rather than replacing it.
    const std::size_t folder = i < extraFolders_ ? i : rng_.Chance(0.5) ? rng_.Below(extraFolders_) : extraFolders_;
    if (folder < extraFolders_) {
      // Added folders are numbered after the layout's own, in the order ExtraFolder makes them.
      // Place cannot be used because they have no entry in DemoLayout::Index, and no duplicate can
      // arise because Place never yields an index this high.
      mail.places.push_back(static_cast<std::uint16_t>(DemoLayout::Views().size() + folder));
    }
  }
  if (extraSenders_ > 0) {
    const std::size_t sender = i < extraSenders_ ? i : rng_.Chance(0.5) ? rng_.Below(extraSenders_) : extraSenders_;
    // Indices from the size of the cast upward mean added senders; this overwrites the sender
    // chosen before.
    if (sender < extraSenders_) mail.sender = DemoCast::Senders().size() + sender;
  }
}

void DemoPlan::PlaceAlsoElsewhere(PlannedDocument& mail, const std::string& folder) {
  std::string second = rng_.Pick(kSecondFolders);
  while (second == folder) second = rng_.Pick(kSecondFolders);
  Place(mail, second);
  // A mail in this folder must have a category; one it already has is kept.
  if (second == "Categorized Mail" && mail.category.empty()) mail.category = rng_.Pick(kCategories);
}

void DemoPlan::PlanSent(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    PlannedDocument& mail = AddDocument(DocumentKind::Sent, SizeBetween(384, 6144));
    mail.created = CreatedBetween(kFirstYear, kLastYear);
    mail.isReply = rng_.Chance(0.4);
    if (rng_.Chance(kCategoryChance)) mail.category = rng_.Pick(kCategories);
    // The first sent mail is sure to be here. Of the others about 15% are, and a tenth of the
    // remainder, some 8.5% of the whole, goes to a project or customer folder with a topic to
    // match.
    if (i == 0 || rng_.Chance(0.15)) {
      Place(mail, "Sent Items");
    } else if (rng_.Chance(0.1)) {
      const std::string& folder = rng_.Pick(kSentFolders);
      Place(mail, folder);
      mail.topic = folder == "Projects\\Beta"    ? "Beta"
                   : folder == "Projects\\Alpha" ? "Alpha"
                                                 : "Nordwind order";
    }
    MaybeAttach(mail);
    Place(mail, "($Sent)");
    // A different view from the one above: the lookup in DemoLayout::Index is case-sensitive.
    Place(mail, "($sent)");
    Place(mail, "($Threads)");
    PlaceByCategory(mail);
  }
}

void DemoPlan::PlanDrafts(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    PlannedDocument& draft = AddDocument(DocumentKind::Draft, SizeBetween(128, 1024));
    draft.created = CreatedRecently();
    // The first draft never has a subject and is sure to be in "Drafts"; the second goes to
    // "Outbox" instead. The constructor's minimum of two drafts serves both cases.
    draft.hasSubject = i > 0 && !rng_.Chance(0.1);  // drafts are often begun without one
    if (i == 1) {
      Place(draft, "Outbox");
    } else if (i == 0 || rng_.Chance(0.3)) {
      Place(draft, "Drafts");
    }
    Place(draft, "($Drafts)");
  }
}

void DemoPlan::PlanContacts(std::uint64_t persons, std::uint64_t groups) {
  for (std::uint64_t i = 0; i < persons + groups; ++i) {
    const bool isPerson = i < persons;
    PlannedDocument& contact = AddDocument(isPerson ? DocumentKind::Person : DocumentKind::Group, 0);
    // Persons and groups are each numbered from 0: with 200 persons, i = 203 is group 3. DemoItems
    // turns these numbers into names.
    contact.contact = isPerson ? i : i - persons;
    contact.hasSubject = false;
    // Most contacts were entered when the mailbox was set up.
    contact.created =
        rng_.Chance(0.8) ? CreatedBetween(kFirstYear, kFirstYear) : CreatedBetween(kFirstYear, kLastYear);
    Place(contact, "Contacts");
    Place(contact, "($People)");
    Place(contact, isPerson ? "My Contacts" : "Groups");
  }
}

void DemoPlan::PlanAppointments(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    PlannedDocument& appointment = AddDocument(DocumentKind::Appointment, SizeBetween(128, 1024));
    appointment.created = CreatedBetween(kFirstYear, kLastYear);
    // The first is always a meeting and the second never, so both kinds occur whatever the draws.
    appointment.isMeeting = i == 0 || (i > 1 && rng_.Chance(0.6));
    Place(appointment, "($Calendar)");
    if (appointment.isMeeting) Place(appointment, "($Meetings)");
    if (i == 0 || rng_.Chance(0.4)) Place(appointment, "Calendar");
  }
}

void DemoPlan::PlanTasks(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    PlannedDocument& task = AddDocument(DocumentKind::Task, SizeBetween(128, 512));
    task.created = CreatedBetween(kFirstYear, kLastYear);
    Place(task, "($ToDo)");
    if (i == 0 || rng_.Chance(0.5)) Place(task, "Tasks");
  }
}

// Runs after the sort because it draws an index into candidates listed in document order. Pointers
// into documents_ are fine here, as nothing is added meanwhile.
void DemoPlan::PlanDamage() {
  const auto damage = [&](PlannedDamage kind, auto&& wanted) {
    std::vector<PlannedDocument*> candidates;
    for (PlannedDocument& document : documents_) {
      // Leaving out documents already damaged makes the two inbox calls hit two different mails.
      // If nothing fits, that damage is dropped without a draw.
      if (document.damage == PlannedDamage::None && wanted(document)) candidates.push_back(&document);
    }
    if (!candidates.empty()) candidates[rng_.Below(candidates.size())]->damage = kind;
  };
  const auto received = [](const PlannedDocument& d) { return d.kind == DocumentKind::Received; };
  const auto inInbox = [&](const PlannedDocument& d) { return received(d) && IsIn(d, "($Inbox)"); };
  damage(PlannedDamage::Header, inInbox);
  damage(PlannedDamage::Header, inInbox);
  damage(PlannedDamage::Header, [](const PlannedDocument& d) { return d.kind == DocumentKind::Person; });
  damage(PlannedDamage::Body,
         [&](const PlannedDocument& d) { return received(d) && !d.attachmentBytes.empty(); });
  damage(PlannedDamage::Body,
         [&](const PlannedDocument& d) { return received(d) && IsIn(d, "Projects\\Alpha"); });
  damage(PlannedDamage::Body, [](const PlannedDocument& d) { return d.kind == DocumentKind::Sent; });
}

PlannedDocument& DemoPlan::AddDocument(DocumentKind kind, std::uint64_t bodyBytes) {
  // The reference returned is valid only until the next document is added, since the vector may
  // then move its elements. The planning loops finish with one document before adding another.
  PlannedDocument& document = documents_.emplace_back();
  document.kind = kind;
  document.bodyBytes = bodyBytes;
  Place(document, "($All)");
  return document;
}

void DemoPlan::Place(PlannedDocument& document, const std::string& placeName) {
  const std::uint16_t place = DemoLayout::Index(placeName);
  // A place is listed once, so filing a document twice in the same folder has no effect.
  if (std::find(document.places.begin(), document.places.end(), place) == document.places.end()) {
    document.places.push_back(place);
  }
}

void DemoPlan::PlaceByCategory(PlannedDocument& document) {
  if (document.category.empty()) return;
  Place(document, "By Category");
  Place(document, "($ByCategory)");
}

void DemoPlan::MaybeAttach(PlannedDocument& document) {
  if (!rng_.Chance(kAttachmentChance)) return;
  const std::int64_t count = rng_.Between(1, 3);
  for (std::int64_t i = 0; i < count; ++i) document.attachmentBytes.push_back(SizeBetween(2048, 256 * 1024));
}

std::int64_t DemoPlan::CreatedBetween(int firstYear, int lastYear) {
  const std::int64_t first = YearStart(firstYear);
  // For the last year the mailbox's end comes before the next January, so 2026 offers 334 days
  // instead of 365.
  const std::int64_t end = std::min(YearStart(lastYear + 1), MailboxEnd());
  const std::int64_t day =
      static_cast<std::int64_t>(rng_.Below(static_cast<std::uint64_t>((end - first) / kTicksPerDay)));
  return first + day * kTicksPerDay + TimeOfDay();
}

std::int64_t DemoPlan::CreatedRecently() {
  const std::int64_t day = static_cast<std::int64_t>(rng_.Below(kRecentDays));
  // A draw of 0 gives the last day, 30 November, and 179 gives 4 June; the + 1 is there because
  // the end is exclusive.
  return MailboxEnd() - (day + 1) * kTicksPerDay + TimeOfDay();
}

std::int64_t DemoPlan::TimeOfDay() {
  // Mostly office hours, to the hundredth of a second.
  const std::int64_t second =
      rng_.Chance(0.85) ? rng_.Between(7 * 3600, 19 * 3600 - 1) : rng_.Between(0, 86399);
  // At most 86,399 * 100 + 99 = 8,639,999 ticks, one short of a day, so the time never spills into
  // the next date.
  return second * kTicksPerSecond + static_cast<std::int64_t>(rng_.Below(kTicksPerSecond));
}

// low must be above 0, as a shifted 0 would never pass high and the loop would not end. For 384 to
// 6,144 there are 4 doublings, starting at 384, 768, 1,536 or 3,072, each equally likely; the
// largest result is then 6,143.
std::uint64_t DemoPlan::SizeBetween(std::uint64_t low, std::uint64_t high) {
  // Evenly over the doublings from `low` to `high`, then evenly within one:
  // many small, few large, in integers only so every platform agrees.
  std::uint64_t doublings = 0;
  while ((low << (doublings + 1)) <= high) ++doublings;
  // high is less than twice low, so the draw is even over the range, with high included.
  if (doublings == 0) return low + rng_.Below(high - low + 1);
  const std::uint64_t start = low << rng_.Below(doublings);
  return start + rng_.Below(start);
}

std::size_t DemoPlan::PickHome() {
  int total = 0;
  for (const Home& home : Homes()) total += home.weight;
  // The ticket is below the sum of the weights, and the home whose weight takes it under 0 wins.
  // Ticket 23 passes the inbox (22) and "($Trash)" (1) and falls on "($JunkMail)". A weight of 0
  // can never win, which keeps "Large Mail" out.
  std::int64_t ticket = static_cast<std::int64_t>(rng_.Below(static_cast<std::uint64_t>(total)));
  for (std::size_t i = 0; i < Homes().size(); ++i) {
    ticket -= Homes()[i].weight;
    if (ticket < 0) return i;
  }
  return Homes().size() - 1;
}

std::size_t DemoPlan::PickSender() {
  const std::vector<DemoSender>& senders = DemoCast::Senders();
  int total = 0;
  for (const DemoSender& sender : senders) total += sender.weight;
  // The same draw as in PickHome, over the cast only; added senders come in through
  // SpreadOverExtras.
  std::int64_t ticket = static_cast<std::int64_t>(rng_.Below(static_cast<std::uint64_t>(total)));
  for (std::size_t i = 0; i < senders.size(); ++i) {
    ticket -= senders[i].weight;
    if (ticket < 0) return i;
  }
  return senders.size() - 1;
}
