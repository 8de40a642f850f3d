// The recording's bytes: little-endian numbers, strings and packed planes
// written onto a string, and read back with every length checked against
// what is left (a reader that runs short stays failed and gives zeros).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace colvaro {

class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}
  template <typename T>
  void Put(T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the machines the program runs on are little-endian
    out_.append(bytes, sizeof(T));
  }
  void PutText(std::string_view text);  // u32 length, then the bytes
  void PutBytes(const void* data, std::size_t n) { out_.append(static_cast<const char*>(data), n); }
  // `n` bytes deflated: u32 packed length, then the packed bytes.
  void PutPacked(const void* data, std::size_t n);
  std::size_t Size() const { return out_.size(); }
  std::string& Out() { return out_; }

 private:
  std::string& out_;
};

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  T Get() {
    T value{};
    if (!Need(sizeof(T))) return value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  std::string GetText(std::size_t most);
  std::string_view GetBytes(std::size_t n);
  // Packed bytes that must unpack to exactly `n` bytes into `out`.
  bool GetPacked(void* out, std::size_t n);
  // Whether what is left could unpack to `unpacked` bytes (deflate packs at
  // most about 1032 to 1): checked before making room for them.
  bool CouldUnpackTo(std::size_t unpacked) {
    if (failed_ || unpacked / 1032 > Left() + 64) {
      failed_ = true;
      return false;
    }
    return true;
  }
  // A count of items of at least `each` bytes that what is left can hold (0 and failed when not).
  std::uint32_t GetCount(std::size_t each);
  bool Need(std::size_t n) {
    if (failed_ || bytes_.size() - at_ < n) {
      failed_ = true;
      return false;
    }
    return true;
  }
  void Fail() { failed_ = true; }
  bool Failed() const { return failed_; }
  std::size_t Left() const { return bytes_.size() - at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// A 64-bit hash of bytes (0 is never given: it means "none").
std::uint64_t HashBytes(const void* data, std::size_t n, std::uint64_t seed = 0);

}  // namespace colvaro
