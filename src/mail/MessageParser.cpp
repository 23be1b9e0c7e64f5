#include "mail/MessageParser.h"

#include <gmime/gmime.h>

#include <cstdint>
#include <cstring>
#include <mutex>

#include "mail/GLibPointers.h"

namespace mail {
namespace {

using mail_detail::GCharPtr;
using mail_detail::GObjectPtr;

// Deeper nesting than this is junk or an attack; the original keeps it anyway.
constexpr int kMaxDepth = 64;

// g_utf8_validate goes byte by byte; mail text is mostly ASCII, so the run of
// plain ASCII at its start (no NUL, which glib refuses) is passed over eight
// bytes at a time and glib judges only the rest.
bool IsValidUtf8(std::string_view text) {
  constexpr std::uint64_t kLow = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  std::size_t ascii = 0;
  for (std::uint64_t word; ascii + sizeof word <= text.size(); ascii += sizeof word) {
    std::memcpy(&word, text.data() + ascii, sizeof word);
    if (((word | ((word - kLow) & ~word)) & kHigh) != 0) break;  // a byte >= 0x80, or a NUL
  }
  return g_utf8_validate(text.data() + ascii, static_cast<gssize>(text.size() - ascii), nullptr);
}

// GMime hands out UTF-8 where it could convert; anything else (an unknown
// charset, raw 8-bit bytes) is made valid so that the store holds text.
std::string ValidText(std::string text) {
  if (IsValidUtf8(text)) return text;
  const GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return valid.get();
}

std::string ValidText(const char* text) {
  return text == nullptr ? std::string() : ValidText(std::string(text));
}

std::string AddressText(InternetAddress* address) {
  const GCharPtr text(internet_address_to_string(address, nullptr, FALSE));
  return ValidText(text.get());
}

std::vector<std::string> AddressTexts(GMimeMessage* message, GMimeAddressType type) {
  std::vector<std::string> texts;
  InternetAddressList* list = g_mime_message_get_addresses(message, type);
  const int count = list != nullptr ? internet_address_list_length(list) : 0;
  for (int i = 0; i < count; ++i) texts.push_back(AddressText(internet_address_list_get_address(list, i)));
  return texts;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first mailbox of a From list, a group's first member included.
InternetAddressMailbox* FirstMailbox(InternetAddressList* list, int depth) {
  const int count = list != nullptr ? internet_address_list_length(list) : 0;
  for (int i = 0; i < count && depth < 2; ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_MAILBOX(address)) return INTERNET_ADDRESS_MAILBOX(address);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      InternetAddressGroup* group = INTERNET_ADDRESS_GROUP(address);
      if (InternetAddressMailbox* member = FirstMailbox(internet_address_group_get_members(group), depth + 1))
        return member;
    }
  }
  return nullptr;
}

// Real mail carries senders that no strict parse accepts ("j..kean@x",
// "<.name@x>", 8-bit bytes, "\"a@b\".@x"); they are kept as written: the text
// between the last "<" and ">", else the whole field, and the name before it.
void ReadSenderLeniently(std::string_view field, ParsedMessage& parsed) {
  field = Trimmed(field);
  const std::size_t open = field.rfind('<');
  const std::size_t close = open == std::string_view::npos ? open : field.find('>', open);
  std::string_view address = field, name;
  if (close != std::string_view::npos && !Trimmed(field.substr(open + 1, close - open - 1)).empty()) {
    address = Trimmed(field.substr(open + 1, close - open - 1));
    name = Trimmed(field.substr(0, open));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  }
  parsed.fromAddress = ValidText(std::string(address));
  parsed.fromDisplay = ValidText(std::string(name));
}

void ReadSender(GMimeMessage* message, ParsedMessage& parsed) {
  InternetAddressList* from = g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_FROM);
  InternetAddressMailbox* mailbox = FirstMailbox(from, 0);
  const char* address = mailbox != nullptr ? internet_address_mailbox_get_addr(mailbox) : nullptr;
  if (address != nullptr && *address != '\0') {
    parsed.fromAddress = ValidText(address);
    parsed.fromDisplay = ValidText(internet_address_get_name(INTERNET_ADDRESS(mailbox)));
  } else if (const char* field = g_mime_object_get_header(GMIME_OBJECT(message), "From")) {
    // The header's value, its encoded words and 8-bit charset already decoded.
    ReadSenderLeniently(field, parsed);
  }
  if (parsed.fromDisplay.empty()) parsed.fromDisplay = parsed.fromAddress;
}

std::string StreamBytes(GMimeStream* stream) {
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
  return std::string(reinterpret_cast<const char*>(array->data), array->len);
}

// Decodes straight into the string: written to a memory stream first, a
// large part was held twice (and the stream's array grew by doubling).
std::string DecodedContent(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (content == nullptr) return std::string();
  GMimeStream* encoded = g_mime_data_wrapper_get_stream(content);
  if (encoded == nullptr || g_mime_stream_reset(encoded) == -1) return std::string();
  const GObjectPtr<GMimeStream> decoded(g_mime_stream_filter_new(encoded));
  switch (g_mime_data_wrapper_get_encoding(content)) {
    case GMIME_CONTENT_ENCODING_BASE64:
    case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
    case GMIME_CONTENT_ENCODING_UUENCODE: {
      const GObjectPtr<GMimeFilter> decoder(
          g_mime_filter_basic_new(g_mime_data_wrapper_get_encoding(content), FALSE));
      g_mime_stream_filter_add(GMIME_STREAM_FILTER(decoded.get()), decoder.get());
      break;
    }
    default:
      break;
  }
  std::string bytes;
  // Decoding never makes content longer; pages reserved beyond it are never touched.
  if (const gint64 length = g_mime_stream_length(encoded); length > 0)
    bytes.reserve(static_cast<std::size_t>(length));
  char buffer[64 * 1024];
  for (ssize_t got; (got = g_mime_stream_read(decoded.get(), buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

std::string EmbeddedMessage(GMimeMessagePart* part) {
  GMimeMessage* embedded = g_mime_message_part_get_message(part);
  if (embedded == nullptr) return std::string();
  const GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(embedded), nullptr, stream.get());
  return StreamBytes(stream.get());
}

std::string FileNameOf(GMimeObject* object, const char* fallback) {
  std::string name;
  if (GMIME_IS_PART(object)) name = ValidText(g_mime_part_get_filename(GMIME_PART(object)));
  return name.empty() ? fallback : name;
}

// Collects every part but the text body that a reader would see as a file:
// marked as attachment, named, not text, or a forwarded message.
void CollectAttachments(GMimeObject* object, GMimeObject* body, int depth, ParsedMessage& parsed) {
  if (object == nullptr || object == body || depth > kMaxDepth) return;
  if (GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    const int count = g_mime_multipart_get_count(multipart);
    for (int i = 0; i < count; ++i)
      CollectAttachments(g_mime_multipart_get_part(multipart, i), body, depth + 1, parsed);
  } else if (GMIME_IS_MESSAGE_PART(object)) {
    parsed.attachments.push_back(
        {FileNameOf(object, "message.eml"), EmbeddedMessage(GMIME_MESSAGE_PART(object))});
  } else if (GMIME_IS_PART(object)) {
    GMimePart* part = GMIME_PART(object);
    const bool text = g_mime_content_type_is_type(g_mime_object_get_content_type(object), "text", "*");
    if (g_mime_part_is_attachment(part) || g_mime_part_get_filename(part) != nullptr || !text) {
      parsed.attachments.push_back({FileNameOf(object, "attachment"), DecodedContent(part)});
    }
  }
}

bool IsInlineText(GMimeObject* object, const char* subtype) {
  return GMIME_IS_TEXT_PART(object) && !g_mime_part_is_attachment(GMIME_PART(object)) &&
         g_mime_content_type_is_type(g_mime_object_get_content_type(object), "text", subtype);
}

// The first inline text part of `subtype`, depth first; forwarded messages
// are attachments and not searched.
GMimeObject* FindText(GMimeObject* object, const char* subtype, int depth) {
  if (object == nullptr || depth > kMaxDepth) return nullptr;
  if (IsInlineText(object, subtype)) return object;
  if (!GMIME_IS_MULTIPART(object)) return nullptr;
  GMimeMultipart* multipart = GMIME_MULTIPART(object);
  const int count = g_mime_multipart_get_count(multipart);
  for (int i = 0; i < count; ++i) {
    if (GMimeObject* found = FindText(g_mime_multipart_get_part(multipart, i), subtype, depth + 1))
      return found;
  }
  return nullptr;
}

// Text declared UTF-8 or ASCII (or nothing) that is valid UTF-8 needs no
// conversion, only its transfer decoding; GMime would still run it through
// iconv. Anything else is converted by GMime, with its fallback charsets.
bool MayBeUtf8(GMimeObject* part) {
  const char* charset = g_mime_object_get_content_type_parameter(part, "charset");
  return charset == nullptr || g_ascii_strcasecmp(charset, "utf-8") == 0 ||
         g_ascii_strcasecmp(charset, "us-ascii") == 0;
}

std::string BodyText(GMimeObject* body) {
  if (MayBeUtf8(body)) {
    std::string text = DecodedContent(GMIME_PART(body));
    if (IsValidUtf8(text)) return text;
  }
  const GCharPtr text(g_mime_text_part_get_text(GMIME_TEXT_PART(body)));
  return ValidText(text.get());
}

void ReadBody(GMimeMessage* message, AttachmentContent attachments, ParsedMessage& parsed) {
  GMimeObject* top = g_mime_message_get_mime_part(message);
  GMimeObject* body = FindText(top, "plain", 0);
  if (body == nullptr) body = FindText(top, "*", 0);
  if (body != nullptr && GMIME_IS_TEXT_PART(body)) parsed.textBody = BodyText(body);
  if (attachments == AttachmentContent::Decoded) CollectAttachments(top, body, 0, parsed);
}

const char* FaultText(GMimeParserWarning warning) {
  switch (warning) {
    case GMIME_WARN_MALFORMED_MULTIPART:
    case GMIME_CRIT_MULTIPART_WITHOUT_BOUNDARY:
    case GMIME_WARN_PART_WITHOUT_CONTENT:
    case GMIME_CRIT_PART_WITHOUT_HEADERS_OR_CONTENT:
      return "broken MIME structure";
    case GMIME_WARN_TRUNCATED_MESSAGE:
      return "the message is cut off, or a MIME boundary never comes";
    case GMIME_WARN_MALFORMED_MESSAGE:
    case GMIME_CRIT_INVALID_HEADER_NAME:
      return "malformed message";
    case GMIME_CRIT_NESTING_OVERFLOW:
      return "MIME parts nested too deeply";
    default:
      return nullptr;  // the usual small flaws of real mail
  }
}

void NoteFault(gint64 /*offset*/, GMimeParserWarning warning, const gchar* /*item*/, gpointer data) {
  std::string& fault = *static_cast<std::string*>(data);
  const char* text = FaultText(warning);
  if (text != nullptr && fault.empty()) fault = text;
}

struct ParserOptionsFree {
  void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};

std::string HeaderText(GMimeMessage* message, const char* name) {
  return ValidText(g_mime_object_get_header(GMIME_OBJECT(message), name));
}

bool HasHeaders(GMimeMessage* message) {
  GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
  return headers != nullptr && g_mime_header_list_get_count(headers) > 0;
}

}  // namespace

void EnsureGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

ParsedMessage MessageParser::Parse(std::string_view raw, AttachmentContent attachments) {
  EnsureGMime();
  ParsedMessage parsed;
  // The stream reads `raw` in place: the array is borrowed, never freed by the stream.
  GByteArray* array =
      g_byte_array_new_take(reinterpret_cast<guint8*>(const_cast<char*>(raw.data())), raw.size());
  const GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_byte_array(array));
  g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream.get()), FALSE);
  const auto release = [array](void*) { g_byte_array_free(array, FALSE); };
  const std::unique_ptr<void, decltype(release)> releaseArray(array, release);
  const GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  const std::unique_ptr<GMimeParserOptions, ParserOptionsFree> options(g_mime_parser_options_new());
  g_mime_parser_options_set_warning_callback(options.get(), NoteFault, &parsed.fault);
  const GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
  if (!message || !HasHeaders(message.get())) {
    parsed.problem = "no message header could be read";
    return parsed;
  }
  parsed.readable = true;
  parsed.subject = ValidText(g_mime_message_get_subject(message.get()));
  ReadSender(message.get(), parsed);
  parsed.sendTo = AddressTexts(message.get(), GMIME_ADDRESS_TYPE_TO);
  parsed.copyTo = AddressTexts(message.get(), GMIME_ADDRESS_TYPE_CC);
  parsed.blindCopyTo = AddressTexts(message.get(), GMIME_ADDRESS_TYPE_BCC);
  if (GDateTime* date = g_mime_message_get_date(message.get())) parsed.date = g_date_time_to_unix(date);
  if (const char* id = g_mime_message_get_message_id(message.get()))
    parsed.messageId = "<" + ValidText(id) + ">";
  ReadBody(message.get(), attachments, parsed);
  parsed.flags = FlagsOfHeaders({HeaderText(message.get(), "Status"), HeaderText(message.get(), "X-Status"),
                                 HeaderText(message.get(), "X-Mozilla-Status"),
                                 HeaderText(message.get(), "X-Keywords")});
  return parsed;
}

}  // namespace mail
