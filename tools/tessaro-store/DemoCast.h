#pragma once
// The people of the demo mailbox: its owner, who sends the sent mails, and the
// senders of received mail. The senders cover every way a mail names its
// sender: an "INetFrom" address, the same address in another letter case, two
// addresses in one "INetFrom", an empty "INetFrom", none at all (the "From"
// item then names the sender), a display name inside "INetFrom", and
// non-ASCII names.

#include <string>
#include <vector>

struct DemoSender {
  std::string name;                   // as greetings, signatures and "By Author" show it
  std::string from;                   // the "From" item
  bool hasInetFrom = true;            // false: the mail has no "INetFrom" item
  std::vector<std::string> inetFrom;  // the "INetFrom" values
  int weight = 1;                     // how often it sends, relative to the others
};

class DemoCast {
 public:
  static const DemoSender& Owner();
  static const std::vector<DemoSender>& Senders();
  // Senders()[index] for the cast; from Senders().size() on, the made-up
  // senders of a larger demo, one distinct address each.
  static DemoSender SenderAt(std::size_t index);
  // Index into Senders() of the first sender of that name; throws
  // std::out_of_range for names it does not have.
  static std::size_t SenderIndex(const std::string& name);
  // The first this many contacts are colleagues at Orbel.
  static constexpr std::size_t kColleagueContacts = 6;
  // Names of contacts ("First Last") for Person documents: the colleagues
  // first, then partners, then made-up combinations, `count` in all.
  static std::vector<std::string> ContactNames(std::size_t count);
};
