#pragma once
// One document of the demo mailbox as planned: everything that decides its
// place and size. Its words are made only when it is written.

#include <cstdint>
#include <string>
#include <vector>

enum class DocumentKind { Received, Sent, Draft, Person, Group, Appointment, Task };
enum class PlannedDamage { None, Header, Body };

struct PlannedDocument {
  DocumentKind kind = DocumentKind::Received;
  std::int64_t created = 0;  // LNDatetime ticks
  std::size_t sender = 0;    // index into DemoCast::Senders(), received mail only
  std::size_t contact = 0;   // Person and Group: which one
  std::string topic;         // what the subject is about; empty for a general one
  std::string category;      // the "Categories" item; empty for none
  bool hasSubject = true;
  bool isReply = false;
  bool isMeeting = false;       // Appointment: with invitees
  std::uint64_t bodyBytes = 0;  // 0: no "Body" item
  std::vector<std::uint64_t> attachmentBytes;
  std::vector<std::uint16_t> places;  // indices into DemoLayout::Views() that list it
  PlannedDamage damage = PlannedDamage::None;
};
