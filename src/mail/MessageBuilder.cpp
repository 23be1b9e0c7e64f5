/*
 * Turns document fields into MIME text by filling a GMime message in memory and writing it out
 * once at the end. Build sets the headers from the helpers' results, then attaches the body: a
 * lone text part, or a multipart/mixed with the text first and the attachments after it. The
 * New... helpers return a reference that the caller must release, while GMime containers take a
 * reference of their own to whatever is added.
 */
#include "mail/MessageBuilder.h"

#include <gmime/gmime.h>

#include "mail/GLibPointers.h"
#include "mail/MailTime.h"
#include "mail/MessageParser.h"

namespace mail {
namespace {

using mail_detail::GCharPtr;
using mail_detail::GObjectPtr;

// "CN=Anna Berg/OU=Sales/O=Orbel" shows as "Anna Berg".
std::string CommonName(const std::string& name) {
  if (name.compare(0, 3, "CN=") != 0) return name;
  // The "/" cannot lie within the prefix, so the length never goes below zero: here it stands at
  // 12, and 12 - 3 gives the nine characters of "Anna Berg". Without a "/" the rest of the name is
  // taken.
  return name.substr(3, name.find('/') == std::string::npos ? std::string::npos : name.find('/') - 3);
}

void AddAddress(GMimeMessage* message, GMimeAddressType type, const std::string& value) {
  // The list belongs to the message and is not released here; what is added to it appears in the
  // header.
  InternetAddressList* list = g_mime_message_get_addresses(message, type);
  if (value.find('@') != std::string::npos) {
    const GObjectPtr<InternetAddressList> parsed(internet_address_list_parse(nullptr, value.c_str()));
    // One value may hold several addresses, and all of them are added. A value with an "@" that
    // yields no address goes on to the group below, so its text is not lost.
    if (parsed && internet_address_list_length(parsed.get()) > 0) {
      internet_address_list_append(list, parsed.get());
      return;
    }
  }
  // A name without an address (a canonical name) is kept as a group of no
  // members, the form RFC 5322 has for a name alone.
  const GObjectPtr<InternetAddress> group(internet_address_group_new(CommonName(value).c_str()));
  internet_address_list_add(list, group.get());
}

// The name to show for a sender item: "Anna" of "Anna <anna@x.example>",
// "Anna Berg" of "CN=Anna Berg/O=Orbel"; nothing for a bare address.
std::string DisplayName(const std::string& from) {
  if (from.find('@') == std::string::npos) return CommonName(from);
  const GObjectPtr<InternetAddressList> parsed(internet_address_list_parse(nullptr, from.c_str()));
  if (!parsed || internet_address_list_length(parsed.get()) == 0) return std::string();
  const char* name = internet_address_get_name(internet_address_list_get_address(parsed.get(), 0));
  return name != nullptr ? name : std::string();
}

void AddSender(GMimeMessage* message, const DocumentFields& fields) {
  // A known SMTP address goes before whatever address `from` holds, which then gives only the name
  // to show. With both fields empty the message gets no sender.
  if (!fields.inetFrom.empty()) {
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_FROM, DisplayName(fields.from).c_str(),
                               fields.inetFrom.c_str());
  } else if (!fields.from.empty()) {
    AddAddress(message, GMIME_ADDRESS_TYPE_FROM, fields.from);
  }
}

GMimeObject* NewTextPart(const std::string& text) {
  GMimeTextPart* part = g_mime_text_part_new_with_subtype("plain");
  g_mime_text_part_set_text(part, text.c_str());
  return GMIME_OBJECT(part);
}

GMimeObject* NewAttachmentPart(const ParsedAttachment& attachment) {
  GMimePart* part = g_mime_part_new_with_type("application", "octet-stream");
  g_mime_part_set_filename(part, attachment.fileName.c_str());
  const GObjectPtr<GMimeStream> stream(
      g_mime_stream_mem_new_with_buffer(attachment.bytes.data(), attachment.bytes.size()));
  // The encoding given here describes the stream, which holds the plain bytes. The base64 set on
  // the part below is what GMime applies when it writes the message; naming base64 here as well
  // would declare the bytes already encoded.
  const GObjectPtr<GMimeDataWrapper> content(
      g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, content.get());
  g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
  return GMIME_OBJECT(part);
}

GMimeObject* NewBody(const DocumentFields& fields) {
  GMimeObject* text = NewTextPart(fields.body);
  if (fields.attachments.empty()) return text;
  GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
  g_mime_multipart_add(mixed, text);
  // The multipart now holds its own reference, so the one from NewTextPart is given up; without
  // this the part would leak. The same goes for each attachment below.
  g_object_unref(text);
  for (const ParsedAttachment& attachment : fields.attachments) {
    GMimeObject* part = NewAttachmentPart(attachment);
    g_mime_multipart_add(mixed, part);
    g_object_unref(part);
  }
  return GMIME_OBJECT(mixed);
}

std::string MessageIdOf(const DocumentFields& fields) {
  std::string id = fields.messageId;
  // GMime puts the angle brackets on itself, so they come off first: "<a@b>" is passed on as
  // "a@b". A bare "<>" leaves nothing and gets an ID made from the UNID, which is the same at
  // every build of the document.
  if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
  return id.empty() ? fields.unid + "@tessaro.invalid" : id;
}

}  // namespace

std::string MessageBuilder::Build(const DocumentFields& fields) {
  // GMime must be initialised before its first object is made.
  EnsureGMime();
  const GObjectPtr<GMimeMessage> message(g_mime_message_new(TRUE));
  AddSender(message.get(), fields);
  for (const std::string& to : fields.sendTo) AddAddress(message.get(), GMIME_ADDRESS_TYPE_TO, to);
  for (const std::string& cc : fields.copyTo) AddAddress(message.get(), GMIME_ADDRESS_TYPE_CC, cc);
  for (const std::string& bcc : fields.blindCopyTo) AddAddress(message.get(), GMIME_ADDRESS_TYPE_BCC, bcc);
  g_mime_message_set_subject(message.get(), fields.subject.c_str(), "utf-8");
  // `posted` has no zone, so it goes through Unix seconds and comes back as a local time with its
  // UTC offset, which the Date header needs. A null time, or one GLib cannot represent, leaves the
  // date unset.
  if (!fields.posted.IsNull()) {
    GDateTime* date = g_date_time_new_from_unix_local(UnixSeconds(fields.posted));
    if (date != nullptr) {
      g_mime_message_set_date(message.get(), date);
      g_date_time_unref(date);
    }
  }
  g_mime_message_set_message_id(message.get(), MessageIdOf(fields).c_str());
  // Holds the reference from NewBody and releases it at the end, as the message takes its own.
  const GObjectPtr<GMimeObject> body(NewBody(fields));
  g_mime_message_set_mime_part(message.get(), body.get());
  const GCharPtr text(g_mime_object_to_string(GMIME_OBJECT(message.get()), nullptr));
  return text ? std::string(text.get()) : std::string();
}

}  // namespace mail
