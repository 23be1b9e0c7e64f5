/*
 * Carries a single switch, off by default, that limits a copy to the design.
 */
#pragma once
// Options of LNNotesSession::CreateDatabaseCopyOrReplica.

class LNCreateDatabaseOptions {
 public:
  void SetCopyDesignOnly(bool designOnly) { designOnly_ = designOnly; }
  bool GetCopyDesignOnly() const { return designOnly_; }

 private:
  bool designOnly_ = false;
};
