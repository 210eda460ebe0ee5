#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/data/ServerData.h"
#include "vorn/data/ArrayList.h"

namespace cc::vyx::velisse {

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

  // ===== Client settings and the server list =============================================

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

  // Sets the language ("zh-CN") and reads the URL settings and the signature constant from the
  // environment; unset ones stay empty.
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

  // ===== Sales-channel switch, music and sound ===========================================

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

  // ===== Asset paths =====================================================================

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
  // Relative asset paths of an ability's icon and name picture (types 1 to 7) and a contest's
  // icon (types 1 to 5); nothing for other types.
  static std::optional<std::string> getAbilityPath(std::int32_t type);
  static std::optional<std::string> getAbilityTextPicPath(std::int32_t type);
  static std::optional<std::string> getContestIconPath(std::int32_t type);

  // ===== Local save files ================================================================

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

  // ===== Numbers and durations ==========================================================

  // The decimal text, with a leading "0" for values up to 9 (7 gives "07").
  static std::string getNum(std::int32_t n);
  // A duration written into a pattern: the first "hh", "mm" and "ss" of the lower-cased style
  // become the whole hours (not wrapped at 24), the minutes and the seconds of the duration,
  // through getNum when `isnum`. `type` is the unit of `time`: "h", "m", "ms", otherwise
  // seconds; a negative time counts as 0.
  static std::string getTime(std::int64_t time, std::string_view type = "ms",
                             std::string_view style = "hh:mm:ss", bool isnum = true);
};

}  // namespace cc::vyx::velisse
