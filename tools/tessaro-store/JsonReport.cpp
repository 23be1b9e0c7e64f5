/*
 * Turns results that the caller has already gathered into JSON, one object per call. Each function
 * makes its own JsonWriter on the given stream, writes the fields in a fixed order and leaves the
 * final newline to the writer's destructor. Values that may be absent are written as null, so a
 * reader finds the same keys whether or not there is a value. The exception is an item in Show,
 * whose last key depends on the item's type.
 */
#include "JsonReport.h"

#include "IsoTime.h"
#include "JsonWriter.h"
#include "ReportNames.h"

namespace {

// Writes null for a null date, where IsoTime alone would give an empty string. Docs and Show share
// it so that both treat dates alike.
void Created(JsonWriter& json, const LNDatetime& created) {
  json.Key("created");
  if (created.IsNull()) {
    json.Null();
  } else {
    json.String(IsoTime(created));
  }
}

}  // namespace

void JsonReport::Info(std::ostream& out, const std::string& path, std::uint64_t fileSize,
                      std::size_t documents, const std::vector<ViewSummary>& views,
                      const std::vector<ViewSummary>& damagedViews) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("file").String(path);
  json.Key("size").Number(fileSize);
  json.Key("documents").Number(documents);
  json.Key("views").BeginArray();
  for (const ViewSummary& view : views) {
    json.BeginObject();
    json.Key("name").String(view.name);
    json.Key("noteId").Number(view.noteId);
    json.Key("type").Number(view.type);
    json.Key("folder").Bool(view.isFolder);
    json.Key("entries").Number(view.entries);
    json.Key("nullEntries").Number(view.nullEntries);
    json.Key("refusesFullOpen").Bool(view.refusesFullOpen);
    json.EndObject();
  }
  json.EndArray();
  // Views and folders whose design note is damaged: listed nowhere else.
  json.Key("damagedViews").BeginArray();
  // Only the name and note ID are given for these, without the entry counts and flags of the list
  // above.
  for (const ViewSummary& view : damagedViews) {
    json.BeginObject();
    json.Key("name").String(view.name);
    json.Key("noteId").Number(view.noteId);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void JsonReport::Docs(std::ostream& out, const std::optional<std::string>& viewName,
                      const std::vector<DocumentSummary>& documents) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("folder");
  // Null tells a listing made without a view name from one made for a named view.
  if (viewName) {
    json.String(*viewName);
  } else {
    json.Null();
  }
  json.Key("count").Number(documents.size());
  json.Key("documents").BeginArray();
  for (const DocumentSummary& document : documents) {
    json.BeginObject();
    json.Key("noteId").Number(document.noteId);
    json.Key("unid").String(document.unid);
    json.Key("form").String(document.form);
    json.Key("subject");
    // Keeps a document with no subject (null) apart from one whose subject is an empty string.
    if (document.subject) {
      json.String(*document.subject);
    } else {
      json.Null();
    }
    json.Key("sender").String(document.sender);
    Created(json, document.created);
    json.Key("size").Number(document.size);
    json.Key("folders").Strings(document.folders);
    json.Key("damaged").String(DamageName(document.damage));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void JsonReport::Show(std::ostream& out, const store::NoteInfo& note) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("noteId").Number(note.noteId);
  json.Key("noteClass").String(NoteClassName(note.noteClass));
  json.Key("unid").String(note.unid);
  Created(json, note.created);
  json.Key("size").Number(note.size);
  json.Key("headerDamaged").Bool(note.headerDamaged);
  json.Key("items").BeginArray();
  for (const store::ItemInfo& item : note.items) {
    json.BeginObject();
    json.Key("name").String(item.name);
    json.Key("type").String(ItemTypeName(item.type));
    json.Key("summary").Bool(item.summary);
    json.Key("size").Number(item.size);
    json.Key("damaged").Bool(item.damaged);
    // An attachment gives its first text as one file name instead of a list of values. The empty
    // test is needed because front() on an empty vector is undefined; such an item gets an empty
    // name.
    if (item.type == store::ItemType::Attachment) {
      json.Key("fileName").String(item.texts.empty() ? std::string() : item.texts.front());
    } else {
      json.Key("values").Strings(item.texts);
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}
