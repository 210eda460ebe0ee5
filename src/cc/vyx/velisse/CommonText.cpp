/*
 * Puts the player's and the girl's names into texts, makes up random names, measures text width
 * and strips two words. getText and getText2 share withNames and differ only in that the second
 * shortens the names first. Both names come from the user's role and fall back to the sys_npc
 * table when empty. Lengths are counted in UTF-16 units while the strings are UTF-8, so text is
 * decoded before it is measured.
 */
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "platform/core/Unicode.h"

namespace cc::vyx::velisse {

using platform::Unicode;
using vorn::data::ArrayList;

namespace {

constexpr std::int32_t PLAYER_NPC = 10001;
constexpr std::int32_t GIRL_NPC = 1001;
// Names put into news lines keep this many UTF-16 units.
constexpr std::size_t SHORT_NAME = 4;

// At most `units` UTF-16 units, never half of a character.
std::string cut(const std::string& text, std::size_t units) {
  auto points = Unicode::decodeUtf8(text);
  std::size_t used = 0;
  std::size_t end = 0;
  while (end < points.size()) {
    // With a limit of 4, three plain characters followed by a surrogate pair reach 5 units, so the
    // pair is dropped whole and three characters remain.
    used += static_cast<std::size_t>(Unicode::utf16Units(points[end]));
    if (used > units) break;
    ++end;
  }
  // Text that fits is returned as it came, without a pass through decoding and encoding.
  if (end == points.size()) return text;
  return Unicode::encodeUtf8(std::u32string_view(points).substr(0, end));
}

std::string playerName() {
  const auto& name = data::UserData::getInstance()->role()->name();
  return name.empty() ? Common::getName(PLAYER_NPC) : name;
}

std::string girlName() {
  auto girl = data::UserData::getInstance()->role()->girls()->getGirl(1);
  // A missing girl and one without a name are treated alike.
  if (girl && !girl->name().empty()) return girl->name();
  return Common::getName(GIRL_NPC);
}

// The first of each placeholder of the text itself: a name put in is never read for one, so a
// player named "{gname1}" keeps that name.
std::string withNames(std::string_view value, const std::string& player, const std::string& girl) {
  constexpr std::string_view PLAYER = "{name}";
  constexpr std::string_view GIRL = "{gname1}";
  auto playerAt = value.find(PLAYER);
  auto girlAt = value.find(GIRL);
  std::string out;
  std::size_t from = 0;
  // Copies the text since the last placeholder, then the name. Calls must go from left to right,
  // because at - from is unsigned and would wrap if a later place came first.
  auto put = [&](std::size_t at, std::string_view placeholder, const std::string& name) {
    out.append(value.substr(from, at - from));
    out += name;
    from = at + placeholder.size();
  };
  // A missing placeholder has the position npos, the largest value, so it compares as the later
  // one. When both are missing they are equal and neither branch inserts a name.
  if (playerAt < girlAt) {
    put(playerAt, PLAYER, player);
    if (girlAt != std::string_view::npos) put(girlAt, GIRL, girl);
  } else if (girlAt != std::string_view::npos) {
    put(girlAt, GIRL, girl);
    if (playerAt != std::string_view::npos) put(playerAt, PLAYER, player);
  }
  // For "Hi {name}!" the placeholder starts at 3, from moves to 9 and this adds the "!"; without
  // placeholders it copies the whole text.
  out.append(value.substr(from));
  return out;
}

// Every occurrence of `word` removed, again while removing one joins the pieces into another.
void removeAll(std::string& text, std::string_view word) {
  // Removing "ab" from "aabb" leaves "ab" after one pass and nothing after the next. The word must
  // not be empty, or the search would find it at the same place forever.
  for (;;) {
    std::string out;
    std::size_t from = 0;
    bool found = false;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
      out.append(text, from, at - from);
      from = at + word.size();
      found = true;
    }
    if (!found) return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
}

}  // namespace

std::string Common::getText(std::string_view value) {
  return withNames(value, playerName(), girlName());
}

std::string Common::getText2(std::string_view value) {
  // Only the names are cut, to four units each; the text around them keeps its length.
  return withNames(value, cut(playerName(), SHORT_NAME), cut(girlName(), SHORT_NAME));
}

std::string Common::getGfName(std::int32_t value) {
  const auto& role = data::UserData::getInstance()->role();
  // 0 stands for the player. An empty name is returned as it is here, without the fallback to the
  // table.
  if (value == 0) return role->name();
  auto girl = role->girls()->getGirl(value);
  return girl ? girl->name() : "";
}

std::string Common::getName(std::int32_t value) {
  return getConfigValue("sys_npc", std::to_string(value), "name");
}

std::string Common::getIcon(std::int32_t value) {
  return getConfigValue("sys_npc", std::to_string(value), "icon");
}

std::vector<std::string> Common::getRandomNames(std::int32_t sex, std::int32_t len) {
  std::vector<std::string> out;
  auto all = getConfigAllObject("sys_first_name");
  auto ofSex = getConfigObjects("sys_name", "type", std::to_string(sex));
  if (!all || !ofSex) return out;
  auto firsts = all->toArray();
  auto names = ofSex->toArray();
  // Both lists need an entry, since a draw from an empty one would still give index 0.
  if (firsts.empty() || names.empty()) return out;
  auto cell = [](const platform::Value& row, std::string_view column) {
    auto r = row.as<ArrayList>();
    return r ? cellText(*r, column) : std::string();
  };
  // The two halves are drawn independently, so names can repeat. A length of zero or less gives an
  // empty list.
  for (std::int32_t i = 0; i < len; ++i) {
    std::string name = cell(firsts[randomIndex(firsts.size())], "first_name");
    name += cell(names[randomIndex(names.size())], "name");
    out.push_back(std::move(name));
  }
  return out;
}

std::int32_t Common::getStringbit(std::string_view value) {
  // Characters from U+4E00 to U+9FA5 count 2, as does a surrogate pair, and other single units
  // count 1: "a" followed by one such character gives 3.
  std::int32_t width = 0;
  for (char32_t cp : Unicode::decodeUtf8(value))
    width += Unicode::utf16Units(cp) + (cp >= 0x4E00 && cp <= 0x9FA5 ? 1 : 0);
  return width;
}

std::string Common::getFilter(std::string_view value) {
  std::string out(value);
  // Removing the second word may join the first again.
  for (std::string before; before != out;) {
    // A round that changes nothing ends the loop, and as rounds only ever shorten the text, that
    // point is reached.
    before = out;
    removeAll(out, "钓鱼岛");
    removeAll(out, "尖阁列岛");
  }
  return out;
}

}  // namespace cc::vyx::velisse
