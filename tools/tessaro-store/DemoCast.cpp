/*
 * Supplies the fixed people of the demo mailbox and extends them by arithmetic when more are
 * wanted. Senders are addressed by index: low indexes read the fixed table, higher ones are
 * computed from the index alone. Contacts follow the same pattern, with a fixed list first and
 * name combinations after it. Nothing is random, so the same index or count gives the same people
 * on every run.
 */
#include "DemoCast.h"

#include <stdexcept>

const DemoSender& DemoCast::Owner() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const DemoSender owner{
      "Jana Novak", "CN=Jana Novak/O=Orbel", true, {"Jana.Novak@orbelworks.example"}, 0};
  return owner;
}

const std::vector<DemoSender>& DemoCast::Senders() {
  // Position matters here: adding or removing an entry shifts the indexes after it and renumbers
  // the made-up senders. The weights add up to 58, so the first entry stands for 8 parts in 58.
  static const std::vector<DemoSender> senders = {
      {"Anna Berg", "CN=Anna Berg/O=Orbel", true, {"Anna.Berg@orbelworks.example"}, 8},
      {"Anna Berg", "CN=Anna Berg/O=Orbel", true, {"anna.berg@orbelworks.example"}, 3},
      {"Paul Weber", "CN=Paul Weber/O=Orbel", false, {}, 6},
      {"Jörg Müller", "CN=Jörg Müller/O=Orbel", true, {""}, 4},
      {"Lukas Meyer",
       "Lukas Meyer <lukas.meyer@nordwind.example>",
       true,
       {"lukas.meyer@nordwind.example"},
       5},
      {"Tom Keller",
       "Tom Keller <tom.keller@mueller-soehne.example>",
       true,
       {"\"Tom Keller\" <tom.keller@mueller-soehne.example>"},
       4},
      {"Orbel Newsletter",
       "Orbel Newsletter <newsletter@orbelworks.example>",
       true,
       {"newsletter@orbelworks.example", "bounces+news@lists.orbelworks.example"},
       3},
      {"Zoë Åkesson",
       "Zoë Åkesson <zoe.akesson@nordlicht.example>",
       true,
       {"zoe.akesson@nordlicht.example"},
       3},
      {"Mei Chen", "CN=Mei Chen/OU=Sales/O=Orbel", true, {"Mei.Chen@orbelworks.example"}, 5},
      {"Service Desk", "CN=Service Desk/O=Orbel", true, {"servicedesk@orbelworks.example"}, 3},
      {"Sven Olsen", "CN=Sven Olsen/O=Orbel", true, {"Sven.Olsen@orbelworks.example"}, 4},
      {"Claire Dubois",
       "Claire Dubois <claire.dubois@lumiere.example>",
       true,
       {"claire.dubois@lumiere.example"},
       3},
      {"Prize Office",
       "Prize Office <winner@prize-office.example>",
       true,
       {"WINNER@prize-office.example"},
       1},
      {"Rafael Ortiz", "CN=Rafael Ortiz/O=Orbel", true, {"Rafael.Ortiz@orbelworks.example"}, 4},
      {"Keiko Tanaka",
       "Keiko Tanaka <keiko.tanaka@sakura.example>",
       true,
       {"keiko.tanaka@sakura.example"},
       2},
  };
  return senders;
}

// Returns by value because senders past the table exist only for the call.
DemoSender DemoCast::SenderAt(std::size_t index) {
  if (index < Senders().size()) return Senders()[index];
  const std::string number = std::to_string(index - Senders().size() + 1);
  const std::string name = "Client Contact " + number;
  // The running number keeps addresses distinct while the 97 domains repeat. With 15 fixed
  // senders, index 15 gives contact1 at client15 and index 112 gives contact98, again at client15.
  const std::string address = "contact" + number + "@client" + std::to_string(index % 97) + ".example";
  return {name, name + " <" + address + ">", true, {address}, 1};
}

std::size_t DemoCast::SenderIndex(const std::string& name) {
  const std::vector<DemoSender>& senders = Senders();
  for (std::size_t i = 0; i < senders.size(); ++i) {
    // The first two entries share a name, so a search for it yields 0; the second is reachable
    // only by its index.
    if (senders[i].name == name) return i;
  }
  throw std::out_of_range("no demo sender \"" + name + "\"");
}

std::vector<std::string> DemoCast::ContactNames(std::size_t count) {
  // The first six must stay the colleagues that kColleagueContacts counts. A count below nine
  // returns just the start of this list.
  static const std::vector<std::string> known = {"Anna Berg",   "Paul Weber", "Jörg Müller",
                                                 "Mei Chen",    "Sven Olsen", "Rafael Ortiz",
                                                 "Lukas Meyer", "Tom Keller", "Zoë Åkesson"};
  static const std::vector<std::string> firstNames = {"Eva",   "Jonas", "Lea",   "Noah",  "Mia",    "Elias",
                                                      "Sofia", "Felix", "Clara", "Louis", "Hannah", "Emil",
                                                      "Ida",   "Oskar", "Marta", "Tariq", "Aiko",   "Piotr"};
  static const std::vector<std::string> lastNames = {
      "Fischer", "Schmidt",  "Wagner", "Becker",  "Hoffmann", "Schulz",  "Koch",
      "Richter", "Klein",    "Wolf",   "Neumann", "Schwarz",  "Zimmer",  "Braun",
      "Krüger",  "Hartmann", "Lange",  "Werner",  "Kowalski", "Nakamura"};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    if (i < known.size()) {
      names.push_back(known[i]);
      continue;
    }
    // Every combination once before any repeats.
    const std::size_t k = i - known.size();
    // The first name changes at each step, the last name after every 18. Contact index 28 gives k
    // = 19, so both lists are read at index 1. The 18 * 20 = 360 combinations share no name with
    // the nine fixed ones, so repeats begin only beyond 369 contacts.
    names.push_back(firstNames[k % firstNames.size()] + " " +
                    lastNames[(k / firstNames.size()) % lastNames.size()]);
  }
  return names;
}
