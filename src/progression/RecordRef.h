#pragma once

// A persisted record that several owners can refer to. The save root owns the records it read;
// PlayerData and every Hat point at those same objects once the save is linked, so a change made
// through them is a change of what the next save writes.
//
// Copying a RecordRef copies the record (a copied component gets a record of its own, as a copied
// plain field would); only Share makes two RecordRefs point at one record. Moves keep the record,
// so a list of RecordRefs may grow without breaking the links into it; a moved-from RecordRef
// still points at the record, so none is ever empty. Its JSON codec is in
// progression/RecordRefCodec.h, for the source files that describe RecordRef fields.

#include <memory>
#include <utility>

namespace sizeway {

template <class R>
class RecordRef {
  public:
    /// Holds a fresh record with its defaults.
    RecordRef() : record_(std::make_shared<R>()) {}
    /// Holds a copy of `value`.
    explicit RecordRef(R value) : record_(std::make_shared<R>(std::move(value))) {}
    RecordRef(const RecordRef& other) : record_(std::make_shared<R>(*other.record_)) {}
    RecordRef(RecordRef&& other) noexcept : record_(other.record_) {}
    RecordRef& operator=(const RecordRef& other) {
        if (this != &other) record_ = std::make_shared<R>(*other.record_);
        return *this;
    }
    RecordRef& operator=(RecordRef&& other) noexcept {
        record_ = other.record_;
        return *this;
    }

    /// A RecordRef that points at the record of `other`.
    static RecordRef SharedWith(const RecordRef& other) {
        RecordRef ref;
        ref.Share(other);
        return ref;
    }
    /// Points this at the record of `other` (the record this held is dropped when unshared).
    void Share(const RecordRef& other) { record_ = other.record_; }
    /// True when both point at the same record object.
    bool SharesWith(const RecordRef& other) const { return record_ == other.record_; }

    R& operator*() const { return *record_; }
    R* operator->() const { return record_.get(); }
    R* Get() const { return record_.get(); }

  private:
    // Never null.
    std::shared_ptr<R> record_;
};

}  // namespace sizeway
