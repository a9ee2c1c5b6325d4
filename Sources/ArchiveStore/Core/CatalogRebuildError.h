#pragma once
// Why a catalog rebuild stopped before it could build anything. In every case the
// archive keeps the catalog it had: nothing was moved or nothing stays moved.
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

class CatalogRebuildError : public TranslatableError {
 public:
  enum class Kind {
    oldCatalogNotMoved,   // the old catalog files could not be set aside
    newCatalogNotCreated  // the new catalog could not be created; the old one stays
  };

  static CatalogRebuildError oldCatalogNotMoved(const std::string& reason);
  static CatalogRebuildError newCatalogNotCreated(const std::string& reason);

  Kind kind() const { return kind_; }
  const std::string& reason() const { return reason_; }

 private:
  CatalogRebuildError(Kind kind, std::string reason, LocalizedMessage message)
      : TranslatableError(std::move(message)), kind_(kind), reason_(std::move(reason)) {}
  Kind kind_;
  std::string reason_;
};

}  // namespace vb
