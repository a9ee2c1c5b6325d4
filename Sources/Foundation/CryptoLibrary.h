#pragma once
// libcrypto, loaded the first time something hashes, encrypts, signs, verifies or draws
// random bytes. A program that only reads an archive (a search, a report) then starts
// without it: relocating its thousands of symbols costs a fresh process about a seventh
// of a whole search.
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace vb {

// The functions keep OpenSSL's names, so that its documentation reads as it stands (the
// types qualified: a member may not change what its own name meant in the class).
struct CryptoLibrary {
  decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
  decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
  decltype(&::EVP_sha256) EVP_sha256;
  decltype(&::EVP_md5) EVP_md5;
  decltype(&::EVP_Digest) EVP_Digest;
  decltype(&::EVP_DigestInit_ex) EVP_DigestInit_ex;
  decltype(&::EVP_DigestUpdate) EVP_DigestUpdate;
  decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex;
  decltype(&::EVP_aes_256_gcm) EVP_aes_256_gcm;
  decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new;
  decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free;
  decltype(&::EVP_CIPHER_CTX_ctrl) EVP_CIPHER_CTX_ctrl;
  decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex;
  decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate;
  decltype(&::EVP_EncryptFinal_ex) EVP_EncryptFinal_ex;
  decltype(&::EVP_DecryptInit_ex) EVP_DecryptInit_ex;
  decltype(&::EVP_DecryptUpdate) EVP_DecryptUpdate;
  decltype(&::EVP_DecryptFinal_ex) EVP_DecryptFinal_ex;
  decltype(&::EVP_PKEY_new_raw_private_key) EVP_PKEY_new_raw_private_key;
  decltype(&::EVP_PKEY_new_raw_public_key) EVP_PKEY_new_raw_public_key;
  decltype(&::EVP_PKEY_get_raw_public_key) EVP_PKEY_get_raw_public_key;
  decltype(&::EVP_PKEY_free) EVP_PKEY_free;
  decltype(&::EVP_DigestSignInit) EVP_DigestSignInit;
  decltype(&::EVP_DigestSign) EVP_DigestSign;
  decltype(&::EVP_DigestVerifyInit) EVP_DigestVerifyInit;
  decltype(&::EVP_DigestVerify) EVP_DigestVerify;
  decltype(&::RAND_bytes) RAND_bytes;

  // The library of the major version the program was built against, loaded once per
  // process and never unloaded. Throws std::runtime_error naming the library and the
  // loader's reason when it cannot be loaded or lacks one of the functions.
  static const CryptoLibrary& load();
};

}  // namespace vb
