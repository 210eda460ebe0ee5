#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/INavigator.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/io/UrlEncoding.h"

namespace cc::vyx::velisse {

// The game-server protocol: every action is one signed form request to the chosen server,
// answered with a JSON object that arrives later, tagged with the command id it was sent with.
// Nothing is queued and nothing is retried.
class Command {
  struct Private {
    explicit Private() = default;
  };

 public:
  // Named values of a request, in the order they go on the wire.
  using Fields = std::vector<std::pair<std::string, platform::Value>>;

  // Account commands.
  static constexpr std::int32_t LOGIN_KEY = 256;
  static constexpr std::int32_t REG_KEY = 257;
  static constexpr std::int32_t CREATE_KEY = 258;
  static constexpr std::int32_t CREATE_AUTO_KEY = 259;
  static constexpr std::int32_t LOGIN_AUTO_KEY = 260;
  static constexpr std::int32_t USERS_LOGIN_KEY = 261;
  static constexpr std::int32_t ACTIVATE_KEY = 1000;
  static constexpr std::int32_t CODE_KEY = 1004;
  static constexpr std::int32_t IM_KEY = 1005;
  static constexpr std::int32_t BUNDLE_KEY = 1006;

  // Game commands, all sent as "show".
  static constexpr std::int32_t TASK_KEY = 10001;
  static constexpr std::int32_t SHOW_TASKS_KEY = 10002;
  static constexpr std::int32_t WORK_KEY = 10003;
  static constexpr std::int32_t STUDY_KEY = 10004;
  static constexpr std::int32_t DATE_KEY = 10005;
  static constexpr std::int32_t UP_EQUIP_KEY = 10006;
  static constexpr std::int32_t CHANGE_EQUIP_KEY = 10007;
  static constexpr std::int32_t LOCK_EQUIP_KEY = 10008;
  static constexpr std::int32_t FLUSH_ABILITY_EQUIP_KEY = 10009;
  static constexpr std::int32_t CHANGE_FAIL_STUDY_KEY = 10010;
  static constexpr std::int32_t CHANGE_FAIL_JOB_KEY = 10011;
  static constexpr std::int32_t REFRESH_JOB_KEY = 10012;
  static constexpr std::int32_t SHOPPING_KEY = 10013;
  static constexpr std::int32_t DAILY_REWARD_KEY = 10014;
  static constexpr std::int32_t DAILY_REWARD_LIST_KEY = 10015;
  static constexpr std::int32_t USE_ITEM_KEY = 10016;
  static constexpr std::int32_t BUY_AP_KEY = 10017;
  static constexpr std::int32_t ADD_FRIEND_KEY = 10018;
  static constexpr std::int32_t REWARD_FRIEND_BOX_KEY = 10019;
  static constexpr std::int32_t FRIEND_LIST_KEY = 10020;
  static constexpr std::int32_t JOB_RANK_KEY = 10021;
  static constexpr std::int32_t REWARD_JOB_RANK_KEY = 10022;
  static constexpr std::int32_t RANK_KEY = 10023;
  static constexpr std::int32_t WISH_KEY = 10024;
  static constexpr std::int32_t CHANGE_NAME_KEY = 10025;
  static constexpr std::int32_t BUY_CASH_KEY = 10026;
  static constexpr std::int32_t REWARD_ACHIEVE_KEY = 10027;
  static constexpr std::int32_t REWARD_ABILITY_RANK_KEY = 10028;
  static constexpr std::int32_t BUY_VIP_KEY = 10029;
  static constexpr std::int32_t REWARD_VIP_KEY = 10030;
  static constexpr std::int32_t SHOW_TOP_STAR_KEY = 10031;
  static constexpr std::int32_t REWARD_TOP_STAR_KEY = 10032;
  static constexpr std::int32_t TOTAL_JOB_RANK_KEY = 10033;
  static constexpr std::int32_t SHOW_GF_INFO_KEY = 10034;
  static constexpr std::int32_t REWARD_DATE_KEY = 10035;
  static constexpr std::int32_t DATE_LIST_KEY = 10036;
  static constexpr std::int32_t BUY_DATE_BUFF_KEY = 10037;
  static constexpr std::int32_t INIT_NAME_KEY = 10038;

  // App-store logins, each to an endpoint of its own.
  static constexpr std::int32_t QH360_LOGIN_KEY = 50010;
  static constexpr std::int32_t BAIDU_LOGIN_KEY = 50020;
  static constexpr std::int32_t TENCENT_LOGIN_KEY = 50030;
  static constexpr std::int32_t NDUO_LOGIN_KEY = 50040;
  static constexpr std::int32_t GFAN_LOGIN_KEY = 50050;
  static constexpr std::int32_t ND91_LOGIN_KEY = 50060;
  static constexpr std::int32_t KY_LOGIN_KEY = 50070;

  explicit Command(Private);
  ~Command();
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // The one instance, made by the first call together with the transport and its handlers.
  static std::shared_ptr<Command> getInstance();
  // Drops the instance and its handlers (a fresh process, for tests).
  static void dispose();

  // Sends the command with the sender's fields; with `bared`, the busy indicator shows first.
  // "GET" sends the same form as a query. Returns at once. An endpoint that is neither https
  // nor http on loopback gets no request and one "ioError" on a later frame.
  // `failed`, when given, is called once if this very request ends without a reply the game could
  // take: an error_code, an alert_code that was shown, a reply that does not decode, a transport
  // failure or a time-out. A screen that would otherwise be left without a control uses it.
  using Failure = std::function<void()>;
  static void send(std::int32_t cmd, const Fields& data = {}, const std::string& method = "POST",
                   bool bared = true, Failure failed = {});
  // The endpoint, "?" and the encoded form.
  static std::string getGet(std::int32_t cmd, const Fields& data = {});

  // The chosen server's base URL and the command's endpoint file.
  static std::string endpointOf(std::int32_t cmd);
  // The `m` of a command ("show" for every command without one of its own).
  static std::string methodOf(std::int32_t cmd);
  // The form as it goes out: m, showId (with "show" only), the sender's fields but v, t, pid and
  // sn, then v, t and, once the account has a player id, pid and the signature sn.
  static platform::FormFields formOf(std::int32_t cmd, const Fields& data);
  static bool isStoreLogin(std::int32_t cmd);

  // The message box of a server error with this code: the "error" table's text, or the code in
  // brackets when the table has none.
  static void showError(const std::string& code);
  // The reply under way ended in a failure shown to the player: its sender's failure function
  // runs once the reply's handling is over. showError marks it itself.
  static void markFailed();

  // The last decoded reply that got past the error test, replies handled as ACTIVATE_KEY
  // excepted: a Value holding a platform::JsonObject, the very object the screens were handed.
  // Nothing before the first.
  static const platform::Value& data();
  static void clearData();

  // The navigator the protocol shows the busy indicator through; held weakly.
  static void setNavigator(std::weak_ptr<INavigator> navigator);
  // Null when none is installed (or it is gone): then nothing is shown.
  static std::shared_ptr<INavigator> navigator();

 private:
  static std::shared_ptr<Command>& instance();
  // Central handling of one reply; a failure shown (or a reply that cannot be read) is marked.
  static void handle(std::int32_t cmd, const std::string& text);
  void onComplete(platform::Event& event);
  void onTimeout(platform::Event& event);
  void onIoError(platform::Event& event);

  platform::Listener complete_;
  platform::Listener timeout_;
  platform::Listener ioError_;
  // Set by the reply under way when it shows an error or an alert.
  bool failed_ = false;
};

}  // namespace cc::vyx::velisse
