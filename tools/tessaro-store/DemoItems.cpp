/*
 * Turns each planned document into the named, typed items of a store note, and supplies its form
 * name and UNID. Make chooses a builder by document kind; the mail, appointment and task builders
 * finish in AddBody, which appends the text body and attachments, while persons and groups have
 * neither. Dates, sizes, senders and flags come from the plan, and most other choices come from a
 * generator handed by reference from builder to builder. Every draw moves that generator on, so
 * adding, dropping or reordering one changes whatever the same document draws afterwards. The
 * builders are const and share only the seed, the text source and the contact names set by the
 * constructor.
 */
#include "DemoItems.h"

#include <cstdio>
#include <utility>

#include "DemoCast.h"

namespace {

// A tick is a hundredth of a second, so a minute is 6,000 ticks and a day 8,640,000.
constexpr std::int64_t kTicksPerMinute = 60 * 100;
constexpr std::int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;

struct Recipient {
  const char* address;  // as "SendTo" holds it
  const char* greeted;  // as the greeting names them
};

// Order and length matter: Pick draws from this list, so an edit changes who appears in the
// mailbox for a given seed.
const std::vector<Recipient> kRecipients = {
    {"CN=Anna Berg/O=Orbel", "Anna"},
    {"CN=Paul Weber/O=Orbel", "Paul"},
    {"CN=Mei Chen/OU=Sales/O=Orbel", "Mei"},
    {"lukas.meyer@nordwind.example", "Lukas"},
    {"tom.keller@mueller-soehne.example", "Mr Keller"},
    {"claire.dubois@lumiere.example", "Claire"},
    {"keiko.tanaka@sakura.example", "Ms Tanaka"},
};

const std::vector<std::string> kCompanies = {"Nordwind GmbH", "Müller & Söhne", "Lumière SA", "Sakura KK",
                                             "Nordlicht AB"};
// Person indexes the 5 companies and 7 titles with the same contact number, so a pair of company
// and title comes round again only after 35 contacts. Lengths with a common factor would shorten
// that cycle.
const std::vector<std::string> kJobTitles = {"Project Manager", "Sales Engineer", "Accountant", "Team Lead",
                                             "Developer",       "Buyer",          "Consultant"};
const std::vector<std::string> kGroupNames = {"Team Alpha", "Team Beta", "Sales",
                                              "Management", "All Staff", "Project Office"};
const std::vector<std::string> kMeetingTopics = {
    "Weekly sync",  "Alpha design review", "Customer visit Nordwind",
    "Budget round", "1:1 with Anna",       "Release planning"};
const std::vector<std::string> kLocations = {"Room 2.14", "Room 3.01", "Online", "Canteen", "Berlin office"};
const std::vector<std::string> kTaskTopics = {"Send offer to Müller & Söhne", "Review Alpha specification",
                                              "Book travel to Lund",          "Renew certificates",
                                              "Prepare quarterly report",     "Clean up the archive"};

store::Item Text(std::string name, std::string value) {
  store::Item item;
  item.name = std::move(name);
  item.type = store::ItemType::Text;
  item.texts = {std::move(value)};
  return item;
}

// One value is stored as plain Text and any other number, none included, as TextList. The type has
// to be settled before the values are moved away.
store::Item Texts(std::string name, std::vector<std::string> values) {
  store::Item item;
  item.name = std::move(name);
  item.type = values.size() == 1 ? store::ItemType::Text : store::ItemType::TextList;
  item.texts = std::move(values);
  return item;
}

store::Item Time(std::string name, std::int64_t ticks) {
  store::Item item;
  item.name = std::move(name);
  item.type = store::ItemType::Time;
  item.time = LNDatetime::FromTicks(ticks);
  return item;
}

store::Item Number(std::string name, double value) {
  store::Item item;
  item.name = std::move(name);
  item.type = store::ItemType::Number;
  item.number = value;
  return item;
}

// The name as the local part of an address: lower case, dots for spaces,
// umlauts and accents spelt out in ASCII.
std::string AddressName(const std::string& name) {
  // The letters are strings rather than chars because each takes several bytes in UTF-8. "Jörg
  // Müller" becomes "joerg.mueller". A letter missing from this table is copied byte for byte, so
  // a contact name with another accent needs an entry here.
  static const std::vector<std::pair<std::string, std::string>> spelt = {
      {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"ß", "ss"}, {"ë", "e"}, {"é", "e"}, {"Å", "a"}};
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    bool replaced = false;
    for (const auto& [from, to] : spelt) {
      // compare stops at the end of the name, so an entry longer than what is left simply does not
      // match.
      if (name.compare(i, from.size(), from) == 0) {
        out += to;
        i += from.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    const char c = name[i++];
    // The explicit A to Z range depends on no locale and leaves the bytes of multi-byte letters as
    // they are.
    out += c == ' ' ? '.' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// Without a space, find gives npos and the whole name is returned.
std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }
std::string NotesName(const std::string& name) { return "CN=" + name + "/O=Orbel"; }

}  // namespace

// The contact names are made once here because Person and Group both read them: persons by number,
// groups by random pick.
DemoItems::DemoItems(std::uint64_t seed, std::size_t contacts)
    : seed_(seed), text_(seed), contactNames_(DemoCast::ContactNames(contacts)) {}

std::string DemoItems::Form(const PlannedDocument& document) {
  switch (document.kind) {
    case DocumentKind::Received:
    case DocumentKind::Sent:
    case DocumentKind::Draft:
      return document.isReply ? "Reply" : "Memo";
    case DocumentKind::Person:
      return "Person";
    case DocumentKind::Group:
      return "Group";
    case DocumentKind::Appointment:
      return "Appointment";
    case DocumentKind::Task:
      return "Task";
  }
  return "Memo";
}

std::string DemoItems::Unid(std::size_t position) const {
  // The changed seed gives UNIDs a stream apart from the one Make opens, so drawing an ID never
  // shifts a document's content, and the two may be called in either order.
  SplitMix64 rng = SplitMix64::Stream(seed_ ^ 0x0417D, position);
  // Two 64-bit numbers of 16 hex digits each, plus the terminating null.
  char unid[33];
  std::snprintf(unid, sizeof unid, "%016llX%016llX", static_cast<unsigned long long>(rng.Next()),
                static_cast<unsigned long long>(rng.Next()));
  return unid;
}

std::vector<store::Item> DemoItems::Make(const PlannedDocument& document, std::size_t position) const {
  // A fresh stream for each call makes the result depend only on seed, position and plan entry,
  // not on which documents were made before.
  SplitMix64 rng = SplitMix64::Stream(seed_, position + 1);
  switch (document.kind) {
    case DocumentKind::Person:
      return Person(document);
    case DocumentKind::Group:
      return Group(document, rng);
    case DocumentKind::Appointment:
      return Appointment(document, rng);
    case DocumentKind::Task:
      return Task(document, rng);
    // Received mail, sent mail and drafts share one builder, which tells them apart itself.
    default:
      return Mail(document, rng);
  }
}

std::vector<store::Item> DemoItems::Mail(const PlannedDocument& document, SplitMix64& rng) const {
  const bool received = document.kind == DocumentKind::Received;
  const DemoSender sender = received ? DemoCast::SenderAt(document.sender) : DemoCast::Owner();
  const DemoSender& owner = DemoCast::Owner();
  std::vector<store::Item> items;
  if (document.hasSubject) {
    items.push_back(
        Text("Subject", (document.isReply ? "Re: " : "") + DemoText::Subject(document.topic, rng)));
  }
  items.push_back(Text("From", sender.from));
  if (sender.hasInetFrom) items.push_back(Texts("INetFrom", sender.inetFrom));
  // Received mail greets this name. For sent mail and drafts the first recipient drawn replaces
  // it; a draft without recipients keeps it.
  std::string greeted = "Jana";
  if (received) {
    // Senders with a Notes name write to the owner's Notes name, all others to the owner's first
    // internet address, so the owner's inetFrom must not be empty.
    const bool internal = sender.from.compare(0, 3, "CN=") == 0;
    items.push_back(Texts("SendTo", {internal ? owner.from : owner.inetFrom.front()}));
  } else if (document.kind == DocumentKind::Sent || rng.Chance(0.7)) {
    // Sent mail gets here without a draw; a draft gets here in about 70% of cases and otherwise
    // has no "SendTo". The picks are independent, so one recipient may be listed twice.
    std::vector<std::string> sendTo;
    const std::int64_t count = rng.Between(1, 3);
    for (std::int64_t i = 0; i < count; ++i) {
      const Recipient& recipient = rng.Pick(kRecipients);
      if (i == 0) greeted = recipient.greeted;
      sendTo.push_back(recipient.address);
    }
    items.push_back(Texts("SendTo", std::move(sendTo)));
  }
  if (rng.Chance(0.2)) items.push_back(Texts("CopyTo", {rng.Pick(kRecipients).address}));
  // A draft was never posted. For other mail the posting lies some minutes before the creation
  // time: a draw of 5 puts it 30,000 ticks earlier. Received mail then takes the creation time
  // itself as its delivery, so delivery follows posting.
  if (document.kind != DocumentKind::Draft) {
    items.push_back(Time("PostedDate", document.created - rng.Between(1, 20) * kTicksPerMinute));
  }
  if (received) items.push_back(Time("DeliveredDate", document.created));
  if (!document.category.empty()) items.push_back(Text("Categories", document.category));
  AddBody(items, document, greeted, sender.name, rng);
  return items;
}

std::vector<store::Item> DemoItems::Person(const PlannedDocument& document) const {
  // The modulo keeps the index in range whatever the contact number, but the name list must not be
  // empty.
  const std::string& name = contactNames_[document.contact % contactNames_.size()];
  // The first word is the first name and the rest the last name. With no space, space + 1 wraps to
  // 0 and both items hold the whole name.
  const std::size_t space = name.find(' ');
  // The lowest contact numbers are colleagues; this one flag decides both the company and the mail
  // domain, so the two agree.
  const bool colleague = document.contact < DemoCast::kColleagueContacts;
  const std::string company = colleague ? "Orbel" : kCompanies[document.contact % kCompanies.size()];
  char phone[32];
  std::snprintf(phone, sizeof phone, "+49 30 5550 %04zu", 1000 + document.contact);
  return {
      Text("Type", "Person"),
      Text("FirstName", name.substr(0, space)),
      Text("LastName", name.substr(space + 1)),
      Texts("FullName", {NotesName(name), name}),
      Text("InternetAddress",
           AddressName(name) + "@" + (colleague ? "orbelworks.example" : "partner.example")),
      Text("CompanyName", company),
      Text("JobTitle", kJobTitles[document.contact % kJobTitles.size()]),
      Text("OfficePhoneNumber", phone),
  };
}

std::vector<store::Item> DemoItems::Group(const PlannedDocument& document, SplitMix64& rng) const {
  // Past the end of the list the names start again with a number: contact 13 of 6 names gives
  // index 1 and 13 / 6 + 1 = 3, "Team Beta 3".
  std::string listName = kGroupNames[document.contact % kGroupNames.size()];
  if (document.contact >= kGroupNames.size())
    listName += " " + std::to_string(document.contact / kGroupNames.size() + 1);
  std::vector<std::string> members;
  const std::int64_t count = rng.Between(2, 8);
  // Members are spelt by the same NotesName as the first "FullName" value in Person, so the two
  // match as text. A name can be drawn more than once.
  for (std::int64_t i = 0; i < count; ++i) members.push_back(NotesName(rng.Pick(contactNames_)));
  return {
      Text("Type", "Group"),
      Text("ListName", listName),
      Text("ListDescription", "Members of " + listName),
      Texts("Members", std::move(members)),
      Number("GroupType", 0),
  };
}

std::vector<store::Item> DemoItems::Appointment(const PlannedDocument& document, SplitMix64& rng) const {
  const DemoSender& owner = DemoCast::Owner();
  // Cutting off the remainder leaves the start of the creation day; the draw then moves the
  // appointment at least one day on, so it lies after the document's creation.
  const std::int64_t day =
      document.created - document.created % kTicksPerDay + rng.Between(1, 30) * kTicksPerDay;
  // A draw of 9 starts it 9 * 60 * 6,000 = 3,240,000 ticks into the day. The end below is counted
  // in half hours, so a draw of 3 makes it 90 minutes long.
  const std::int64_t start = day + rng.Between(8, 17) * 60 * kTicksPerMinute;
  // A braced list is evaluated left to right, which fixes the order of the draws inside it: topic,
  // length, location.
  std::vector<store::Item> items = {
      Text("Subject", rng.Pick(kMeetingTopics)),
      Text("From", owner.from),
      Text("Chair", owner.from),
      Time("StartDateTime", start),
      Time("EndDateTime", start + rng.Between(1, 4) * 30 * kTicksPerMinute),
      Text("Location", rng.Pick(kLocations)),
      Text("AppointmentType", document.isMeeting ? "3" : "0"),
  };
  if (document.isMeeting) {
    items.push_back(
        Texts("RequiredAttendees", {rng.Pick(kRecipients).address, rng.Pick(kRecipients).address}));
  }
  AddBody(items, document, "all", owner.name, rng);
  return items;
}

std::vector<store::Item> DemoItems::Task(const PlannedDocument& document, SplitMix64& rng) const {
  const DemoSender& owner = DemoCast::Owner();
  std::vector<store::Item> items = {
      Text("Subject", rng.Pick(kTaskTopics)),
      Text("From", owner.from),
      Time("DueDateTime", document.created + rng.Between(1, 60) * kTicksPerDay),
      Number("Priority", static_cast<double>(rng.Between(1, 3))),
  };
  AddBody(items, document, FirstWord(owner.name), owner.name, rng);
  return items;
}

void DemoItems::AddBody(std::vector<store::Item>& items, const PlannedDocument& document,
                        const std::string& greeted, const std::string& signer, SplitMix64& rng) const {
  // A size of 0 means no "Body" item at all, not an empty one.
  if (document.bodyBytes > 0) {
    store::Item body;
    body.name = "Body";
    body.type = store::ItemType::RichText;
    body.bytes = text_.Body(greeted, signer, document.bodyBytes, document.isReply, rng);
    items.push_back(std::move(body));
  }
  for (std::size_t i = 0; i < document.attachmentBytes.size(); ++i) {
    const std::uint64_t bytes = document.attachmentBytes[i];
    store::Item attachment;
    // The store keeps item names unique in a note, so the second and later
    // attachments are "$FILE2", "$FILE3", ...
    attachment.name = i == 0 ? "$FILE" : "$FILE" + std::to_string(i + 1);
    attachment.type = store::ItemType::Attachment;
    // The name is drawn first because the content is made to go with it.
    attachment.fileName = DemoText::FileName(rng);
    attachment.bytes = DemoText::FileContent(attachment.fileName, bytes, rng);
    items.push_back(std::move(attachment));
  }
}
