#include "platform/settings_file.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace colvaro {
namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";
// A settings or language file is a few kilobytes; anything past this is not
// one, and is refused rather than held line by line in memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipLeadingBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view DropTrailingBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Keys and values the program writes stay on one line.
std::string OneLine(std::string s) {
  std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
  return s;
}

std::int64_t ParseInteger(std::string_view s) {
  s = SkipLeadingBlanks(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Accumulated modulo 2^64: an absurdly long number keeps its low bits, as
  // every narrower field does.
  std::uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (negative) value = 0 - value;
  return static_cast<std::int64_t>(value);
}

// The whole value as one decimal integer: blanks around it, an optional sign,
// at least one digit, nothing else, within 64 bits.
std::optional<std::int64_t> ParseWholeInteger(std::string_view s) {
  s = DropTrailingBlanks(SkipLeadingBlanks(s));
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
  const std::uint64_t most = negative ? kMostNegative : kMostNegative - 1;
  std::uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (most - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return static_cast<std::int64_t>(negative ? 0 - value : value);
}

// Through the one reader of whole files, which never waits on a pipe put in
// the file's place.
bool ReadFileBytes(const std::string& path, std::string& out) { return ReadWholeFile(path, out, kMaxFileBytes); }

}  // namespace

struct SettingsFile::State {
  enum class Kind { kGroup, kComment, kKey };
  // One line as the file holds it (in the file's own encoding).
  struct Line {
    Kind kind = Kind::kKey;
    std::string text;  // group name or comment text, or the key
    std::string value;
    std::string folded;  // group name or key as the program sees it, lower case: what lookups compare
  };

  std::string path;       // native path of the open file
  bool inMemory = false;  // opened from bytes: there is no file to write back
  MarkedText markedText = MarkedText::kCodePage;
  bool marked = false;
  std::vector<Line> lines;
  std::string groupName;             // the selected group, as the program names it
  std::optional<std::string> group;  // the same, lower case; empty before a group is selected
  bool written = false;

  // The file's text as the program sees it (UTF-8).
  std::string ToProgram(const std::string& raw) const {
    if (!marked) return Cp1252ToUtf8(raw);
    if (markedText == MarkedText::kLatin1) return Latin1ToUtf8(Utf8ToLatin1(raw));
    return Cp1252ToUtf8(Utf8ToCp1252(raw));
  }
  // The program's text as the file holds it: the code page, or in a marked file
  // UTF-8 of what the code page holds.
  std::string ToFile(const std::string& text) const {
    if (!marked) return Utf8ToCp1252(text);
    return ToProgram(text);
  }

  Line MakeLine(Kind kind, std::string text, std::string value) const {
    std::string folded = kind == Kind::kComment ? std::string() : ToLowerAscii(ToProgram(text));
    return {kind, std::move(text), std::move(value), std::move(folded)};
  }

  void Parse(std::string_view bytes) {
    if (bytes.starts_with(kMark)) {
      marked = true;
      bytes.remove_prefix(kMark.size());
    }
    std::size_t i = 0;
    while (i < bytes.size()) {
      std::size_t end = i;
      while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
      AddLine(bytes.substr(i, end - i));
      i = end;
      // One line end: CR LF, CR or LF.
      if (i < bytes.size() && bytes[i] == '\r') ++i;
      if (i < bytes.size() && bytes[i] == '\n') ++i;
    }
  }

  void AddLine(std::string_view line) {
    line = SkipLeadingBlanks(line);
    if (line.empty()) return;
    if (line.front() == ';') {
      line.remove_prefix(1);
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      lines.push_back(MakeLine(Kind::kComment, std::string(line), {}));
    } else if (line.front() == '[') {
      line.remove_prefix(1);
      lines.push_back(MakeLine(Kind::kGroup, std::string(line.substr(0, line.find(']'))), {}));
    } else {
      const std::size_t eq = line.find('=');
      std::string_view key = DropTrailingBlanks(line.substr(0, eq));
      std::string_view value =
          eq == std::string_view::npos ? std::string_view{} : SkipLeadingBlanks(line.substr(eq + 1));
      lines.push_back(MakeLine(Kind::kKey, std::string(key), std::string(value)));
    }
  }

  std::string Serialize() const {
    std::string out;
    if (marked) {
      out += kMark;
      out += "\r\n";
    }
    for (const Line& line : lines) {
      switch (line.kind) {
        case Kind::kGroup:
          out += "[" + line.text + "]";
          break;
        case Kind::kComment:
          out += "; " + line.text;
          break;
        case Kind::kKey:
          out += line.text + " = " + line.value;
          break;
      }
      out += "\r\n";
    }
    // A file without the mark whose first line happens to begin with its bytes
    // keeps an empty first line, so that it is not taken for a marked file
    // when it is read again.
    if (!marked && out.starts_with(kMark)) out.insert(0, "\r\n");
    return out;
  }

  // Index of the selected group's header, or npos.
  std::size_t GroupHeader() const {
    if (!group) return std::string::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].kind == Kind::kGroup && lines[i].folded == *group) return i;
    }
    return std::string::npos;
  }

  // One past the last line of the group whose header is at `header`.
  std::size_t GroupEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Kind::kGroup) ++i;
    return i;
  }

  Line* FindKey(const std::string& key) {
    const std::size_t header = GroupHeader();
    if (header == std::string::npos) return nullptr;
    const std::size_t end = GroupEnd(header);
    const std::string folded = ToLowerAscii(key);
    for (std::size_t i = header + 1; i < end; ++i) {
      if (lines[i].kind == Kind::kKey && lines[i].folded == folded) return &lines[i];
    }
    return nullptr;
  }

  void Write(const std::string& key, const std::string& value) {
    if (!group) return;
    const std::string fileKey = ToFile(OneLine(key));
    const std::string fileValue = ToFile(OneLine(value));
    written = true;
    if (Line* line = FindKey(key)) {
      *line = MakeLine(Kind::kKey, fileKey, fileValue);
      return;
    }
    const std::size_t header = GroupHeader();
    if (header == std::string::npos) {
      lines.push_back(MakeLine(Kind::kGroup, ToFile(OneLine(groupName)), {}));
      lines.push_back(MakeLine(Kind::kKey, fileKey, fileValue));
      return;
    }
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(GroupEnd(header));
    lines.insert(at, MakeLine(Kind::kKey, fileKey, fileValue));
  }
};

SettingsFile::SettingsFile() = default;

SettingsFile::~SettingsFile() { Close(); }

bool SettingsFile::Open(const std::string& path, MarkedText marked) {
  Close();
  auto state = std::make_unique<State>();
  state->path = NativePath(path);
  state->markedText = marked;
  std::string bytes;
  if (!ReadFileBytes(state->path, bytes)) return false;
  state->Parse(bytes);
  state_ = std::move(state);
  return true;
}

bool SettingsFile::OpenText(std::string_view bytes, MarkedText marked) {
  Close();
  if (bytes.size() > kMaxFileBytes) return false;
  auto state = std::make_unique<State>();
  state->inMemory = true;
  state->markedText = marked;
  state->Parse(bytes);
  state_ = std::move(state);
  return true;
}

std::string SettingsFile::Text() const { return state_ ? state_->Serialize() : std::string(); }

bool SettingsFile::IsOpen() const { return state_ != nullptr; }

void SettingsFile::SelectGroup(const std::string& group) {
  if (!state_) return;
  state_->groupName = group;
  state_->group = ToLowerAscii(group);
}

std::string SettingsFile::ReadString(const std::string& key, const std::string& fallback) {
  if (!state_) return fallback;
  const State::Line* line = state_->FindKey(key);
  if (line == nullptr) return fallback;
  return state_->ToProgram(std::string(DropTrailingBlanks(SkipLeadingBlanks(line->value))));
}

std::int64_t SettingsFile::ReadInteger(const std::string& key, std::int64_t fallback) {
  if (!state_) return fallback;
  const State::Line* line = state_->FindKey(key);
  if (line == nullptr) return fallback;
  return ParseInteger(line->value);
}

std::optional<std::int64_t> SettingsFile::ReadWholeInteger(const std::string& key) {
  if (!state_) return std::nullopt;
  const State::Line* line = state_->FindKey(key);
  if (line == nullptr) return std::nullopt;
  return ParseWholeInteger(line->value);
}

bool SettingsFile::HasKey(const std::string& key) { return state_ && state_->FindKey(key) != nullptr; }

void SettingsFile::WriteString(const std::string& key, const std::string& value) {
  if (state_) state_->Write(key, value);
}

void SettingsFile::WriteInteger(const std::string& key, std::int64_t value) {
  if (state_) state_->Write(key, std::to_string(value));
}

bool SettingsFile::Close(int* errorNumber) {
  if (!state_) return true;
  std::unique_ptr<State> state = std::move(state_);
  if (!state->written || state->inMemory) return true;
  // A read-only file is left exactly as it is, whoever runs the program.
  if (IsReadOnlyFile(state->path)) {
    if (errorNumber) *errorNumber = kReadOnlyFile;
    return false;
  }
  return WriteFileAtomically(state->path, state->Serialize(), nullptr, errorNumber);
}

}  // namespace colvaro
