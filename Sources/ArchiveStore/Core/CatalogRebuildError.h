#pragma once
// Why a catalog rebuild stopped before it put a new catalog in place. In every case the
// archive keeps the catalog it had: nothing was moved or nothing stays moved.
#include <cstdint>
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

class CatalogRebuildError : public TranslatableError {
 public:
  enum class Kind {
    oldCatalogNotMoved,   // the old catalog files could not be set aside
    newCatalogNotCreated,  // the new catalog could not be created; the old one stays
    noContentKeys          // no encrypted message's key could be read; the old catalog stays
  };

  static CatalogRebuildError oldCatalogNotMoved(const std::string& reason);
  static CatalogRebuildError newCatalogNotCreated(const std::string& reason);
  // `messages`: the encrypted messages of the packs whose key is missing.
  static CatalogRebuildError noContentKeys(std::int64_t messages);

  Kind kind() const { return kind_; }
  const std::string& reason() const { return reason_; }

 private:
  CatalogRebuildError(Kind kind, std::string reason, LocalizedMessage message)
      : TranslatableError(std::move(message)), kind_(kind), reason_(std::move(reason)) {}
  Kind kind_;
  std::string reason_;
};

}  // namespace vb
