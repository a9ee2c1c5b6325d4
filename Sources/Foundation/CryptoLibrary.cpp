#include "Foundation/CryptoLibrary.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <stdexcept>
#include <string>

namespace vb {

namespace {

#define VB_SPELLED(number) #number
#define VB_SONAME(major) "libcrypto.so." VB_SPELLED(major)
// The major version the headers describe: another one differs in its functions.
constexpr const char* libraryName = VB_SONAME(OPENSSL_VERSION_MAJOR);
#undef VB_SONAME
#undef VB_SPELLED

std::runtime_error loadError(const std::string& what) {
  const char* reason = ::dlerror();
  return std::runtime_error(what + (reason ? std::string(": ") + reason : std::string()));
}

template <typename Function>
void resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  if (!function) throw loadError(std::string(libraryName) + " has no function " + name);
}

CryptoLibrary loaded() {
  void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw loadError(std::string(libraryName) + " cannot be loaded");
  CryptoLibrary crypto{};
  resolve(library, "EVP_MD_CTX_new", crypto.EVP_MD_CTX_new);
  resolve(library, "EVP_MD_CTX_free", crypto.EVP_MD_CTX_free);
  resolve(library, "EVP_sha256", crypto.EVP_sha256);
  resolve(library, "EVP_md5", crypto.EVP_md5);
  resolve(library, "EVP_Digest", crypto.EVP_Digest);
  resolve(library, "EVP_DigestInit_ex", crypto.EVP_DigestInit_ex);
  resolve(library, "EVP_DigestUpdate", crypto.EVP_DigestUpdate);
  resolve(library, "EVP_DigestFinal_ex", crypto.EVP_DigestFinal_ex);
  resolve(library, "EVP_aes_256_gcm", crypto.EVP_aes_256_gcm);
  resolve(library, "EVP_CIPHER_CTX_new", crypto.EVP_CIPHER_CTX_new);
  resolve(library, "EVP_CIPHER_CTX_free", crypto.EVP_CIPHER_CTX_free);
  resolve(library, "EVP_CIPHER_CTX_ctrl", crypto.EVP_CIPHER_CTX_ctrl);
  resolve(library, "EVP_EncryptInit_ex", crypto.EVP_EncryptInit_ex);
  resolve(library, "EVP_EncryptUpdate", crypto.EVP_EncryptUpdate);
  resolve(library, "EVP_EncryptFinal_ex", crypto.EVP_EncryptFinal_ex);
  resolve(library, "EVP_DecryptInit_ex", crypto.EVP_DecryptInit_ex);
  resolve(library, "EVP_DecryptUpdate", crypto.EVP_DecryptUpdate);
  resolve(library, "EVP_DecryptFinal_ex", crypto.EVP_DecryptFinal_ex);
  resolve(library, "EVP_PKEY_new_raw_private_key", crypto.EVP_PKEY_new_raw_private_key);
  resolve(library, "EVP_PKEY_new_raw_public_key", crypto.EVP_PKEY_new_raw_public_key);
  resolve(library, "EVP_PKEY_get_raw_public_key", crypto.EVP_PKEY_get_raw_public_key);
  resolve(library, "EVP_PKEY_free", crypto.EVP_PKEY_free);
  resolve(library, "EVP_DigestSignInit", crypto.EVP_DigestSignInit);
  resolve(library, "EVP_DigestSign", crypto.EVP_DigestSign);
  resolve(library, "EVP_DigestVerifyInit", crypto.EVP_DigestVerifyInit);
  resolve(library, "EVP_DigestVerify", crypto.EVP_DigestVerify);
  resolve(library, "RAND_bytes", crypto.RAND_bytes);
  return crypto;
}

}  // namespace

const CryptoLibrary& CryptoLibrary::load() {
  // A failed load leaves the variable unset: every later use tries again and fails as clearly.
  static const CryptoLibrary library = loaded();
  return library;
}

}  // namespace vb
