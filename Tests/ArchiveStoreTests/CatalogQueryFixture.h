#pragma once
// A real catalog in a scratch folder, with small helpers to fill it, for the tests of the
// catalog's account, membership, organisation and statistics queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ArchiveStore/Catalog/Catalog.h"
#include "Support/ScratchFolder.h"

namespace vb::catalogquery {

class CatalogQueryTest : public ::testing::Test {
 protected:
  void SetUp() override { catalog = std::make_unique<Catalog>(folder_ / "catalog.sqlite", false); }
  void TearDown() override { catalog.reset(); }

  SQLiteDatabase& db() { return catalog->db(); }

  // A complete message row; adjust changes what the test is about.
  std::int64_t addMessage(const std::string& name,
                          const std::function<void(Catalog::MessageInsert&)>& adjust = {}) {
    Catalog::MessageInsert m{
        .sha256 = "sha-" + name,
        .subject = "Subject " + name,
        .subjectNormalized = "subject " + name,
        .fromName = "Sender",
        .fromAddress = "sender@example.org",
        .fromDomain = "example.org",
        .toAddresses = "rcpt@example.com",
        .participants = "sender@example.org rcpt@example.com",
        .sentAt = Date{1700000000},
        .size = 1000,
        .storedSize = 400,
        .location = PackLocation{1, 16, 400, 1000},
        .retentionClass = "business",
    };
    if (adjust) adjust(m);
    return catalog->insertMessage(m);
  }

  std::int64_t addAccount(const std::string& name) {
    return catalog->upsertAccount(name, "imap", std::nullopt, std::nullopt, std::nullopt);
  }

  std::unique_ptr<Catalog> catalog;

 private:
  testing::ScratchFolder scratch_{"catalog-queries"};
  std::filesystem::path folder_ = scratch_.path();
};

}  // namespace vb::catalogquery
