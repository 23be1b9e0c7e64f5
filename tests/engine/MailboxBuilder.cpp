/*
 * Writes a mailbox file through a StoreWriter: the constructor creates it, folders and views are
 * added as designs, and mails are stored as item lists and then filed by id. A folder has to be
 * added before a mail that goes into it, because Mail takes folder ids. Finish ends the writing
 * and drops the writer, so nothing can be added afterwards.
 */
#include "MailboxBuilder.h"

#include <stdexcept>

MailboxBuilder::MailboxBuilder(const QString& path) : path_(path.toStdString()) {
  if (store::StoreWriter::Create(path_, &writer_) != LNNOERROR) throw std::runtime_error("cannot create " + path_);
}

MailboxBuilder::~MailboxBuilder() {
  // Reached with a writer only when Finish was not called, so the file is not closed twice.
  if (writer_) writer_->Close();
}

NOTEID MailboxBuilder::Folder(const std::string& name) {
  return writer_->AddView(store::ViewDesign{name, 0, true, false});
}

NOTEID MailboxBuilder::View(const std::string& name, int type) {
  return writer_->AddView(store::ViewDesign{name, type, false, false});
}

namespace {
store::Item TextItem(const std::string& name, const std::vector<std::string>& values) {
  store::Item item;
  item.name = name;
  // One value gives Text; two or more give TextList.
  item.type = values.size() > 1 ? store::ItemType::TextList : store::ItemType::Text;
  item.texts = values;
  return item;
}
}  // namespace

NOTEID MailboxBuilder::Mail(const TestMail& mail, const std::vector<NOTEID>& folders) {
  std::vector<store::Item> items;
  if (mail.hasSubject) items.push_back(TextItem("Subject", {mail.subject}));
  if (!mail.from.empty()) items.push_back(TextItem("From", {mail.from}));
  if (!mail.inetFrom.empty()) items.push_back(TextItem("INetFrom", mail.inetFrom));
  store::Item body;
  body.name = "Body";
  body.type = store::ItemType::RichText;
  body.bytes.assign(mail.bodyBytes, 'x');
  items.push_back(body);
  const NOTEID id = writer_->AddDocument(mail.form, mail.created, items);
  for (NOTEID folder : folders) writer_->AddEntry(folder, id);
  return id;
}

void MailboxBuilder::NullEntry(NOTEID folder) { writer_->AddEntry(folder, 0); }

void MailboxBuilder::Entry(NOTEID view, NOTEID note) { writer_->AddEntry(view, note); }

void MailboxBuilder::Finish() {
  writer_->Close();
  writer_.reset();
}
