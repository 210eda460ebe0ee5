/*
 * Computes MD5 digests with OpenSSL's one-shot call and spells them in hexadecimal, with one
 * helper behind both overloads.
 */
#include "platform/io/Md5.h"

#include <openssl/evp.h>

namespace platform {

namespace {

std::string digestHex(const void* data, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // OpenSSL can refuse MD5, as in FIPS setups; callers then get an empty string.
  if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1) return "";
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kDigits[digest[i] >> 4]);
    out.push_back(kDigits[digest[i] & 0x0f]);
  }
  return out;
}

}  // namespace

std::string Md5::hex(std::string_view data) {
  return digestHex(data.data(), data.size());
}

std::string Md5::hex(const Bytes& data) {
  return digestHex(data.data(), data.size());
}

}  // namespace platform
