/*
 * Checks the facts the platform reports about its host: system, language, screen, memory and
 * launch parameters. The tests share one PlatformFacts instance and steer it through environment
 * variables, setScreen() and setLaunchParameters(). Variables are changed through a guard that
 * restores them when it goes out of scope, so one test's values do not reach the next.
 */
#include "platform/app/PlatformFacts.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "platform/io/UrlEncoding.h"

using platform::PlatformFacts;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the change, since a later setenv may invalidate getenv's
    // pointer. No value means the variable was unset, which differs from set but empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    // Undone from last to first because a name may be set twice: the first test clears VELISSE_OS
    // and then sets it, so the entry saved first, with the original value, must be restored last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(PlatformFacts, LinuxByDefaultAndPhoneBranchesByEnvironment) {
  auto& facts = PlatformFacts::instance();
  Environment env;
  // Cleared first, so values from the shell that runs the tests cannot hide the defaults.
  env.set("VELISSE_MANUFACTURER", nullptr);
  env.set("VELISSE_VERSION", nullptr);
  env.set("VELISSE_DEBUGGER", nullptr);
  env.set("VELISSE_OS", nullptr);
  EXPECT_NE(facts.manufacturer().find("Linux"), std::string::npos);
  for (const char* branch : {"IOS", "AND"})
    EXPECT_EQ(facts.version().find(branch), std::string::npos) << branch;
  EXPECT_FALSE(facts.isDebugger());
  utsname name{};
  ::uname(&name);
  std::string os = facts.osDescription();
  // The text after the last space must be the machine name from uname, such as x86_64.
  EXPECT_EQ(os.substr(os.rfind(' ') + 1), name.machine);

  env.set("VELISSE_MANUFACTURER", "Apple iOS");
  env.set("VELISSE_VERSION", "IOS 3,4,0,0");
  env.set("VELISSE_DEBUGGER", "true");
  env.set("VELISSE_OS", "iPhone OS 6.1 iPhone4,1");
  EXPECT_EQ(facts.manufacturer(), "Apple iOS");
  EXPECT_EQ(facts.version(), "IOS 3,4,0,0");
  EXPECT_TRUE(facts.isDebugger());
  EXPECT_EQ(facts.osDescription(), "iPhone OS 6.1 iPhone4,1");
}

TEST(PlatformFacts, LanguageFromTheLocale) {
  // LC_ALL wins over LANG unless it is "C", as the fourth row shows. The codeset after "." and the
  // modifier after "@" are dropped and "_" becomes "-", so "de_DE@euro" gives "de-DE". Without a
  // usable locale the result is "en".
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      // LC_ALL, LANG, expected
      {"zh_CN.UTF-8", "en_US.UTF-8", "zh-CN"},
      {nullptr, "zh_TW.Big5", "zh-TW"},
      {nullptr, "fr", "fr"},
      {"C", "de_DE@euro", "de-DE"},
      {nullptr, "POSIX", "en"},
      {nullptr, nullptr, "en"},
  };
  for (const auto& [all, lang, expected] : cases) {
    // A guard for each row puts the variables back before the next row sets its own.
    Environment env;
    // This and LC_MESSAGES are cleared so that only the two variables in the table decide.
    env.set("VELISSE_LANGUAGE", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LC_ALL", all);
    env.set("LANG", lang);
    EXPECT_EQ(PlatformFacts::instance().language(), expected) << (lang ? lang : "-");
  }
}

TEST(PlatformFacts, ScreenAndCapabilityText) {
  auto& facts = PlatformFacts::instance();
  facts.setScreen(640, 1136, 326);
  EXPECT_EQ(facts.screenResolutionX(), 640);
  EXPECT_EQ(facts.screenResolutionY(), 1136);
  EXPECT_EQ(facts.screenDPI(), 326);
  std::string text = facts.capabilityText();
  EXPECT_TRUE(text.ends_with("&DP=326")) << text;
  auto fields = platform::UrlEncoding::decodeFields(text);
  // A key that is absent gives a marker text, so the comparison fails with a readable message.
  auto value = [&](const std::string& key) {
    for (const auto& [k, v] : fields)
      if (k == key) return v;
    return std::string("<missing>");
  };
  EXPECT_EQ(value("R"), "640x1136");
  EXPECT_EQ(value("V"), facts.version());
  EXPECT_EQ(value("OS"), facts.osDescription());
  EXPECT_EQ(value("TLS"), "t");
  facts.setScreen(0, 0, 0);
  EXPECT_GT(facts.screenDPI(), 0);  // never 0, so densities can divide by it
}

TEST(PlatformFacts, MemoryAndLaunchParameters) {
  auto& facts = PlatformFacts::instance();
  EXPECT_GT(facts.memoryInUse(), 1024u * 1024u);
  // The first entry is the program name. "flag" has no "=" and yields no parameter, "=x" has an
  // empty key, and the url is split at its first "=" only, which keeps "?b=c" in the value.
  const char* argv[] = {"velisse", "channel=nduo", "flag", "=x", "url=http://a/?b=c"};
  facts.setLaunchParameters(PlatformFacts::parseArguments(5, argv));
  EXPECT_EQ(facts.launchParameter("channel"), "nduo");
  EXPECT_EQ(facts.launchParameter("url"), "http://a/?b=c");
  EXPECT_FALSE(facts.launchParameter("flag"));
  EXPECT_FALSE(facts.launchParameter("missing"));
  // The instance is shared by the whole process, so the parameters are emptied for the tests that
  // follow.
  facts.setLaunchParameters({});
}
