// The settings-file facility: the text form of options.ini and the language files.
//
// Read: an optional UTF-8 mark; CR LF, LF or CR line ends; blank lines ignored;
// leading blanks skipped; ";" comments; "[group]" headers taken as written;
// "key = value" lines. Groups and keys compare without regard to case.
// Written back on Close only if something was written: every line in file
// order, CR LF ends, blank lines dropped, keys respelt as the program wrote them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace colvaro {

class SettingsFile {
 public:
  SettingsFile();
  ~SettingsFile();  // closes (and so writes back) if still open
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  // How a file that begins with the UTF-8 mark has its text brought into the
  // program: through the Windows-1252 code page (options.ini), or through
  // ISO 8859-1, every character past U+00FF becoming "?" (the language files).
  enum class MarkedText { kCodePage, kLatin1 };

  // Fails for a missing or unreadable file, and for one larger than 1 MiB (no
  // settings file is; such a file is left alone). `path` is a program path.
  bool Open(const std::string& path, MarkedText marked = MarkedText::kCodePage);
  // The same over a file's bytes in memory, with no file behind them (larger
  // than 1 MiB fails as a file would): Close then writes nothing, and Text
  // gives what it would have written.
  bool OpenText(std::string_view bytes, MarkedText marked = MarkedText::kCodePage);
  // The file's text as Close writes it back (empty when nothing is open).
  std::string Text() const;
  bool IsOpen() const;
  void SelectGroup(const std::string& group);

  // Text values come back in UTF-8 (a file without the mark is Windows-1252;
  // a marked file is UTF-8 brought through the code page chosen at Open).
  std::string ReadString(const std::string& key, const std::string& fallback);
  // The number the value begins with (an optional sign, leading blanks; it
  // stops at the first other character): a value that does not begin with one
  // reads as 0, an absent key gives `fallback`.
  std::int64_t ReadInteger(const std::string& key, std::int64_t fallback);
  // The value when the whole of it is one decimal integer that fits 64 bits
  // (blanks around it and a sign allowed); nothing when the key is absent or
  // its value is anything else ("abc", "1GiB", "1e3", an empty value).
  std::optional<std::int64_t> ReadWholeInteger(const std::string& key);
  bool HasKey(const std::string& key);  // in the selected group
  void WriteString(const std::string& key, const std::string& value);
  void WriteInteger(const std::string& key, std::int64_t value);

  // Writes the file back (atomically, keeping its permission bits) when
  // something was written. A read-only file (no write bit) stays as it was and
  // the close fails silently; the result tells whether the file now holds what
  // was written (true when nothing needed writing); when it does not,
  // `errorNumber` says why (as WriteFileAtomically).
  bool Close(int* errorNumber = nullptr);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace colvaro
