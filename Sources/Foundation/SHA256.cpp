#include "Foundation/SHA256.h"

#include <stdexcept>

#include "Foundation/CryptoLibrary.h"

namespace vb {

struct SHA256Hasher::Context {
  const CryptoLibrary& crypto = CryptoLibrary::load();
  EVP_MD_CTX* ctx = nullptr;
  ~Context() { crypto.EVP_MD_CTX_free(ctx); }
};

SHA256Hasher::SHA256Hasher() : context_(std::make_unique<Context>()) {
  const CryptoLibrary& crypto = context_->crypto;
  context_->ctx = crypto.EVP_MD_CTX_new();
  if (!context_->ctx || crypto.EVP_DigestInit_ex(context_->ctx, crypto.EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is unavailable in libcrypto");
}

SHA256Hasher::~SHA256Hasher() = default;

void SHA256Hasher::update(ByteView bytes) {
  if (!bytes.empty()) context_->crypto.EVP_DigestUpdate(context_->ctx, bytes.data(), bytes.size());
}

SHA256Digest SHA256Hasher::finish() {
  SHA256Digest digest{};
  unsigned int length = 0;
  context_->crypto.EVP_DigestFinal_ex(context_->ctx, digest.data(), &length);
  return digest;
}

SHA256Digest sha256(ByteView bytes) {
  SHA256Digest digest{};
  unsigned int length = 0;
  const CryptoLibrary& crypto = CryptoLibrary::load();
  if (crypto.EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, crypto.EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is unavailable in libcrypto");
  return digest;
}

std::string digestHex(const SHA256Digest& digest) {
  return hexEncode(ByteView(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string sha256Hex(ByteView bytes) { return digestHex(sha256(bytes)); }

}  // namespace vb
