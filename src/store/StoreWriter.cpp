/*
 * Builds a store by passing each addition to one database that commits when it closes. Create
 * makes the file and hands out the writer; the note IDs returned for views and documents are what
 * AddEntry takes to link them. Create reports failure as a status, while the adding methods throw.
 */
#include "store/StoreWriter.h"

#include "store/LNNote.h"
#include "store/detail/Database.h"

namespace store {
namespace {

void ThrowIfFailed(LNSTATUS status) {
  if (status != LNNOERROR) throw LNStatusError(status);
}

}  // namespace

class StoreWriter::Impl {
 public:
  explicit Impl(std::shared_ptr<store_detail::Database> db) : db_(std::move(db)) {}
  store_detail::Database& db() { return *db_; }

 private:
  std::shared_ptr<store_detail::Database> db_;
};

StoreWriter::StoreWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Whatever was added is kept: the database commits when it closes.
StoreWriter::~StoreWriter() { impl_->db().Close(); }

LNSTATUS StoreWriter::Create(const std::string& path, std::unique_ptr<StoreWriter>* writer) {
  if (writer == nullptr) return LNERR_INVALID_ARGUMENT;
  std::shared_ptr<store_detail::Database> db;
  const LNSTATUS status = store_detail::Database::Create(path, store_detail::CommitPolicy::AtClose, &db);
  if (status != LNNOERROR) return status;
  // The constructor is private, so std::make_unique cannot call it. A writer that the caller's
  // pointer already held is destroyed here, which closes its database.
  writer->reset(new StoreWriter(std::make_unique<Impl>(std::move(db))));
  return LNNOERROR;
}

NOTEID StoreWriter::AddForm(const std::string& name) {
  if (name.empty()) throw LNStatusError(LNERR_INVALID_ARGUMENT);
  NOTEID id = 0;
  ThrowIfFailed(impl_->db().AddNote(NOTE_CLASS_FORM, LNDatetime(), store_detail::FormDesignItems(name),
                                    std::string(), &id));
  return id;
}

NOTEID StoreWriter::AddView(const ViewDesign& design) {
  NOTEID id = 0;
  ThrowIfFailed(impl_->db().AddView(design, &id));
  return id;
}

// An empty `form` makes a document without a "Form" item.
NOTEID StoreWriter::AddDocument(const std::string& form, const LNDatetime& created, std::vector<Item> items,
                                const std::string& unid) {
  if (!form.empty()) {
    Item formItem;
    formItem.name = "Form";
    formItem.texts = {form};
    // Form goes in front, so the caller's items keep their order behind it.
    items.insert(items.begin(), std::move(formItem));
  }
  NOTEID id = 0;
  ThrowIfFailed(impl_->db().AddNote(NOTE_CLASS_DOCUMENT, created, std::move(items), unid, &id));
  return id;
}

// The view is looked up on each call, and an unknown one throws before anything is appended.
void StoreWriter::AddEntry(NOTEID viewId, NOTEID noteId) {
  store_detail::ViewRecord view;
  ThrowIfFailed(impl_->db().FindView(viewId, &view));
  ThrowIfFailed(impl_->db().AppendEntry(view, noteId));
}

void StoreWriter::PackBodies() { impl_->db().PackBodies(); }

// Failure arrives as an exception, so a returned value is LNNOERROR. The destructor drops the
// status of its own close; call this to learn whether the commit worked.
LNSTATUS StoreWriter::Close() {
  ThrowIfFailed(impl_->db().Close());
  return LNNOERROR;
}

}  // namespace store
