#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/ExpData.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/data/ServerData.h"
#include "vorn/data/ArrayList.h"

namespace platform {
class DisplayObject;
}  // namespace platform

namespace cc::vyx::velisse {

namespace item {
class Item;
class IconItem;
class Text;
}  // namespace item

// The game's shared services, all class-level. Every feature reads the content tables only
// through the lookups here, which never fail: a missing table, row or cell gives "", nothing
// or 0, and a registry name holding anything but a table counts as missing.
class Common {
 public:
  Common() = delete;

  using Row = vorn::data::ArrayListPtr;

  // Flag bits of the cost and reward parsers.
  static constexpr std::int32_t CURRENCY_FLAG = 1;
  static constexpr std::int32_t AP_FLAG = 2;
  static constexpr std::int32_t TIRED_FLAG = 4;
  static constexpr std::int32_t EXP_FLAG = 8;
  static constexpr std::int32_t ABILITY_FLAG = 16;
  static constexpr std::int32_t GOODS_FLAG = 32;
  static constexpr std::int32_t ALL_FLAGS = 63;

  // --- Table lookups. Ids and values match as exact text; an empty cell matches nothing.

  // The cell's text; "" when the table, the row or the cell is missing or empty.
  static std::string getConfigValue(const std::string& file, std::string_view id,
                                    std::string_view key);
  static Row getConfigObject(const std::string& file, std::string_view id);
  // The table's own map of rows, for reading only.
  static vorn::data::ArrayListPtr getConfigAllObject(const std::string& file);
  // A new map, by row id, of the rows whose `key` cell is `value`; null (never empty) when none.
  static vorn::data::ArrayListPtr getConfigObjects(const std::string& file, std::string_view key,
                                                   std::string_view value);
  // The first row of getConfigObjects.
  static Row getConfigKeyObject(const std::string& file, std::string_view key,
                                std::string_view value);
  // The first of those rows whose `key1` cell is also `value1`.
  static Row getConfigKey(const std::string& file, std::string_view key, std::string_view value,
                          std::string_view key1, std::string_view value1);
  // The `key` cell of one row drawn at random among those whose `randomKey` cell matches.
  static std::string getConfigRandomValue(const std::string& file, std::string_view randomKey,
                                          std::string_view randomValue, std::string_view key);
  // The course id ("sys_study_up") of an ability type at a level; 0 when none.
  static std::int32_t getStudyId(std::int32_t type, std::int32_t level);
  // The "sys_life_skill" row of an ability type at a level.
  static Row getSkill(std::int32_t type, std::int32_t level);

  // A row in the object form that the records' parse reads (cells as texts).
  static data::Json toJson(const vorn::data::ArrayList& row);
  // A cell as text: "" for a missing column or an empty cell.
  static std::string cellText(const vorn::data::ArrayList& row, std::string_view column);

  // --- Cost and reward fields of table rows.

  // The need fields of a row; null for a null row or when no column contributes.
  static data::NeedDataPtr getNeedData(const Row& data, std::int32_t flags = ALL_FLAGS);
  // The reward fields of a row; null for a null row or when no column contributes.
  static data::RewardDataPtr getRewardData(const Row& data, std::int32_t flags = ALL_FLAGS);
  // A currency list (type:amount entries joined by ",") with every amount times `count`; the
  // first entry of a type wins. Never null.
  static data::CurrencysDataPtr getCurrencys(std::string_view value, std::int32_t count = 1);
  // The name of ability 1 to 7; nothing for any other value.
  static std::optional<std::string> getAbilityName(std::int32_t value);

  // --- Props.

  // What a piece of equipment is worth when fed to another.
  static std::int32_t getEquipExp(const data::EquipData& equip);

  // ===== Client settings and the server list ======================================

  // Base URL of the game server in use (ends with "/"); requests go to it + "gf.action".
  static std::string server;
  // Public base URL of the chosen server.
  static std::string ips;
  // The LAN test server, used instead of the chosen one while testServered is on.
  static std::string ip1;
  // The chosen server; -1 while none is chosen. Names the user file.
  static std::int32_t sid;
  static std::vector<data::ServerDataPtr> servers;
  static bool testServered;
  static bool tested;
  static std::string update;
  static std::string adsrv;
  static std::string home;
  // Address of the server load list ("load_info.txt"); empty leaves every load at 0.
  static std::string loadInfo;
  static std::string versionCode;
  // Sent as `v` with every request.
  static std::string versionServer;
  // Filled from the configuration by the start-up loader.
  static std::int32_t appid;
  // The request signature constant; never logged, never shown.
  static std::string key;
  // The build's sales channel. (Named so because a member `platform` would hide the platform
  // layer's namespace inside this class.)
  static std::string platformName;
  static bool isLogin;
  static std::string uin;
  static bool infoActioned;
  // The longest server reply taken; a longer one fails as a transport failure does.
  static std::uint64_t maxReplyBytes;
  // Cell separator of the tables and of the server load list.
  static constexpr const char* separated = "\t";

  // The environment variables initialize() reads the settings from.
  static constexpr const char* SERVER_SETTING = "VELISSE_SERVER_URL";
  static constexpr const char* IPS_SETTING = "VELISSE_IPS_URL";
  static constexpr const char* IP1_SETTING = "VELISSE_IP1_URL";
  static constexpr const char* UPDATE_SETTING = "VELISSE_UPDATE_URL";
  static constexpr const char* ADSRV_SETTING = "VELISSE_ADSRV_URL";
  static constexpr const char* HOME_SETTING = "VELISSE_HOME_URL";
  static constexpr const char* KEY_SETTING = "VELISSE_SIGN_KEY";
  static constexpr const char* LOAD_LIST_SETTING = "VELISSE_LOAD_LIST_URL";
  // A whole number of bytes; anything else keeps the default of 16 MB.
  static constexpr const char* MAX_REPLY_SETTING = "VELISSE_MAX_REPLY_BYTES";

  // Sets the language ("zh-CN") and reads the URL settings, the signature constant and the
  // reply limit from the environment; unset ones stay empty (the limit at its default).
  static void initialize();
  // Every setting back to its start value (a fresh process, for tests).
  static void resetSettings();

  // Reorders `servers`: suggested usable servers first (greatest `suggest` first), then the
  // others by load, least loaded first, a load that is no number after every number.
  static void serverSort();
  // The server requests should go to; null for an empty list.
  static data::ServerDataPtr getServerData();
  // Takes the server getServerData gives. When a chosen `sid` falls back to another server,
  // `sid` follows it and that server's user and role files are loaded.
  static void getServer();
  // The last server (in list order) whose url holds `ip`; null for an empty `ip` or none.
  static data::ServerDataPtr getIPServerData(std::string_view ip);
  // Below 1000 and not hidden (a load that is no number is not usable).
  static bool isUsable(const data::ServerData& server);
  // 32 lower-case hexadecimal digits of the MD5 of the text's bytes.
  static std::string getMD5(std::string_view value);
  // The wall clock in milliseconds since 1970.
  static double getTimer();

  // ===== Sales-channel switch, music and sound ====================================

  // `platformName`, else "IOS" or "AND" by the system, else "".
  static std::string getPlatform();
  // The store's login in a store build; else the guest registration for an empty account or
  // the account login.
  static void login();
  // Initialises the build's store facade (which finds its add-on or stays idle).
  static void initPlatform();
  static void gameCenter();
  static void pause();
  static void show();
  static void hide();
  // Logged in: logs out (and leaves it to the store to call exit() again) or quits by channel;
  // otherwise quits with code 0.
  static void exit();

  // The current background music piece, "" for none.
  static std::string bgm;
  // Sound on (music and effects).
  static bool isBgm;
  static double volume;
  // Stops the old piece and plays the new one looped, unless sound is off or the value empty;
  // a piece already playing is not started twice.
  static void setBgm(const std::string& value);
  // Switches sound; every sound stops and no music starts.
  static void setSound(bool value);
  // The place of a music piece.
  static std::string bgmPath(std::string_view name);

  // ===== Asset paths ==============================================================

  // Folders; asset paths are relative to `assets`. (The tables folder is `datas`: a member
  // named `data` would hide the model's namespace inside this class.)
  static constexpr const char* assets = "assets/";
  static constexpr const char* ui = "ui/";
  static constexpr const char* medias = "media/";
  static constexpr const char* datas = "data/";
  static constexpr const char* bgms = "media/bgm/";

  // Path type bits of getPath and getSysPath.
  static constexpr int READ_PATH = 1;
  static constexpr int WRITE_PATH = 2;
  static constexpr int URL_PATH = 4;

  // "assets/" + value, every run of "{lang}" made the language and "/", then placed by
  // getSysPath. A path that would leave its folder gives "".
  static std::string getPath(std::string_view value, int type = READ_PATH);
  // Bit 1: the storage copy when it exists, else the application file (existing or not);
  // bit 2 (without bit 1): the storage file. Bit 4 gives a URL; without it the place is a native
  // path on iOS and a URL elsewhere. Neither bit 1 nor 2: the path unchanged.
  static std::string getSysPath(std::string_view path, int type = 0);
  // The update server's base URL followed by the value.
  static std::string getResSevPath(std::string_view value);
  // The asset path a table cell names: `folder` + cell + `extension` ("ui/scene/" + "park" +
  // ".jpg"). A cell is a name inside its folder: an empty cell, or one that would leave the
  // folder ("..", a leading "/", "\\", a drive prefix, NUL), gives "", for which nothing is shown
  // and nothing loaded. Every cell that names a file goes through here, once.
  static std::string getCellPath(std::string_view folder, std::string_view cell,
                                 std::string_view extension);
  // Relative asset paths of an ability's icon and name picture (types 1 to 7) and a contest's
  // icon (types 1 to 5); nothing for other types.
  static std::optional<std::string> getAbilityPath(std::int32_t type);
  static std::optional<std::string> getAbilityTextPicPath(std::int32_t type);
  static std::optional<std::string> getContestIconPath(std::int32_t type);

  // ===== Local save files =========================================================

  // The shared object and key of the server choice.
  static constexpr const char* SHARED_NAME = "com.vyx.girl";
  static constexpr const char* SHARED_SERVER = "server";

  // loadServer, loadUser, loadData, in this order.
  static void load();
  // saveServer, saveUser, saveData.
  static void save();
  // `sid` from the shared object; a missing, unreadable or non-numeric value leaves it.
  static void loadServer();
  // Errors of the store are ignored: the next save writes the choice again.
  static void saveServer();
  // The user file of `sid` into the account; a missing file leaves the account.
  static void loadUser();
  static void saveUser();
  // The role file of the account into the role; a missing file leaves the role.
  static void loadData();
  static void saveData();

  // ===== Numbers and durations ===================================================

  // The decimal text, with a leading "0" for values up to 9 (7 gives "07").
  static std::string getNum(std::int32_t n);
  // A duration written into a pattern: the first "hh", "mm" and "ss" of the lower-cased style
  // become the whole hours (not wrapped at 24), the minutes and the seconds of the duration,
  // through getNum when `isnum`. `type` is the unit of `time`: "h", "m", "ms", otherwise
  // seconds; a negative time counts as 0.
  static std::string getTime(std::int64_t time, std::string_view type = "ms",
                             std::string_view style = "hh:mm:ss", bool isnum = true);
  // Only the largest unit of the duration (units and rule as getTime): whole hours and "小时",
  // else whole minutes and "分", else seconds and "秒"; "" under one second.
  static std::string getTime3(std::int64_t time, std::string_view type = "ms");
  // From 10,000 up the whole ten-thousands and "万" (25,999 gives "2万"); else the digits.
  static std::string getTenThousand(std::int32_t value);
  // When a boost or a pass bought for a while ends, as the player reads it in the device's
  // local time: the month, the "ui" row "MONTH", the day, the "ui" row "DATE", a blank and
  // hh:mm through getNum ("2月3日 09:05"). `epochMs` is wall-clock milliseconds since 1970; ""
  // for one that is no finite number or past any calendar. Shared by the date boost and the VIP
  // pass.
  static std::string getEndTime(double epochMs);

  // ===== Job rankings =============================================================

  // The figure a job ranking's score shows: the score times the "score_rate" (an integer) of one
  // "sys_job_rank" row of the job line's type drawn at random, 0 without such a row or with an
  // empty cell; the job result and the job leaderboard both show it through getTenThousand.
  static std::int32_t getRankFigure(std::int32_t score, std::int32_t type);
  // A product as the game's 32-bit integers make it: taken in 64 bits, then wrapped.
  static std::int32_t wrapProduct(std::int32_t a, std::int32_t b);

  // ===== Texts and names ==========================================================
  // The first "{name}" made the player's name, then the first "{gname1}" the name of girl 1;
  // an empty or missing name falls back to the name of person 10001 or 1001.
  static std::string getText(std::string_view value);
  // getText with each name cut to its first four characters (the news lines).
  static std::string getText2(std::string_view value);
  // 0: the role's name; otherwise the name of the role's girl of that id, "" without her.
  static std::string getGfName(std::int32_t value);
  // A person's "name" and "icon" cells in "sys_npc"; "" when missing.
  static std::string getName(std::int32_t value);
  static std::string getIcon(std::int32_t value);
  // `len` names, each a random "sys_first_name" row's first name and a random "name" of the
  // "sys_name" rows of that sex (names may repeat); none when either set of rows is empty.
  static std::vector<std::string> getRandomNames(std::int32_t sex, std::int32_t len = 1);
  // The width of a text: its UTF-16 length, plus one per ideograph from U+4E00 to U+9FA5.
  static std::int32_t getStringbit(std::string_view value);
  // The text without the two words the naming popups refuse, however they are nested.
  static std::string getFilter(std::string_view value);

  // ===== Styles and colours ==============================================================

  // Size, colour and outline colour of a news line's style number (1 to 6).
  static std::int32_t fontSize(std::int32_t value);
  static std::uint32_t fontColor(std::int32_t value);
  static std::uint32_t fontbColor(std::int32_t value);
  // 0 green, 1 yellow, 2 red, 3 magenta, anything else white.
  static std::uint32_t getColor(std::int32_t value);
  // With `isGray` the object's one filter is the grey tint; without it the object has no
  // filters. Nothing for no object.
  static void setColorGray(const std::shared_ptr<platform::DisplayObject>& o, bool isGray);

  // ===== Random draws ====================================================================

  // A uniform source in [0, 1).
  using RandomSource = std::function<double()>;
  // Every draw of the shell comes from this source; an empty one restores the program's own
  // generator, seeded once.
  static void setRandom(RandomSource source);
  static double random();
  // floor(random() * size), kept inside [0, size); 0 for an empty range.
  static std::size_t randomIndex(std::size_t size);

  // A shuffled copy: while k counts down from the length, the entry at randomIndex(k) moves to
  // the end. The input is left alone.
  template <class T>
  static std::vector<T> vectorRandom(const std::vector<T>& vec) {
    std::vector<T> out(vec);
    for (std::size_t k = out.size(); k > 0; --k) {
      auto at = out.begin() + static_cast<std::ptrdiff_t>(randomIndex(k));
      T entry = std::move(*at);
      out.erase(at);
      out.push_back(std::move(entry));
    }
    return out;
  }

  // ===== Cost and reward chips ===========================================================

  // Bit of getReward: one bag cell per prop after the chips.
  static constexpr std::int32_t CELL_FLAG = 64;

  using Chips = std::vector<std::shared_ptr<item::IconItem>>;
  using Items = std::vector<std::shared_ptr<item::Item>>;

  // One chip per cost ("-" and the amount; experience bare), in the fixed order of the kinds;
  // kind `t` 1 gives IconItem1 chips, any other IconItem. Each chip's data is the bundle's own
  // record where it has one. Nothing for no bundle; an empty list when nothing shows.
  static std::optional<Chips> getNeed(const data::NeedDataPtr& need, std::int32_t t = 0,
                                      std::int32_t flags = ALL_FLAGS);
  // The same for gains ("+"), then with CELL_FLAG one PropItem per prop.
  static std::optional<Items> getReward(const data::RewardDataPtr& reward, std::int32_t t = 0,
                                        std::int32_t flags = ALL_FLAGS);
  // A chip of one ability experience gain; null for no entry or no gain.
  static std::shared_ptr<item::IconItem> getAbilityExpItem(const data::ExpDataPtr& exp);

  // ===== Feature menu, contest and achievements ==========================================

  // The feature-unlock level: the role's, or 100 while `tested`.
  static std::uint32_t getFunKey();
  // Ids of the unlocked main-menu rows of "fun_key", in table order. The account-binding entry
  // (15) only for the plain builds and an unbound account.
  static std::vector<std::int32_t> getMeun();
  // The contest job is there (a type-6 line with jobs) and its countdown has run out.
  static bool contested();
  // When the contest is due, takes its first job with the first girl and sends it; before,
  // plays the contest's opening story and then moves to the job play.
  static void onContest();
  // Counts a job result towards every achievement of `type`.
  static void honors(std::int32_t type, const data::JobsData& data);
  // Evaluates the achievements and claims every finished, unclaimed one in one request.
  static void execute();

  // ===== Server state words =======================================================

  // Shows a server's state word in the text, in its colour with a dark outline: under
  // maintenance for a load of 1000 or more, a negative one or one that is no number; full above
  // 5; busy above 2; idle otherwise. Nothing for a null text or server.
  static void getServarState(const std::shared_ptr<item::Text>& text,
                             const data::ServerDataPtr& server);
  static constexpr std::uint32_t SERVER_STATE_OUTLINE = 0x4D4545;
};

}  // namespace cc::vyx::velisse
