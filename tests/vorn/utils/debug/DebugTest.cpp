/*
 * Checks where debug output goes for each combination of flag bits: the on-screen layer, the
 * developer trace on stderr, a local connection, or an exception. A fake application supplies the
 * stage and its width, and an environment variable decides whether the process counts as running
 * under a debugger. Debug and System are process-wide, so flags, field factory and instances are
 * reset around each test. Send results are reported during a later main loop frame, so the trace
 * helper runs one before it returns. A derived fixture adds a temporary storage folder and a
 * monitor that receives what is sent.
 */
#include "vorn/utils/debug/Debug.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include "support/ConnectionMonitor.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "platform/io/LocalConnection.h"
#include "vorn/support/Environment.h"
#include "vorn/support/FakeApp.h"
#include "vorn/system/System.h"
#include "vorn/utils/debug/DebugField.h"

namespace fs = std::filesystem;
using vorn::system::System;
using vorn::utils::debug::Debug;
using vorn::utils::debug::IDebugField;

namespace {

class DebugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null value removes the variable, so each test starts as if outside a debugger, whatever
    // the surrounding shell has set.
    env.set("VELISSE_DEBUGGER", nullptr);
    System::reset();
    app = std::make_shared<vorn::test::FakeApp>(640, 1136);
    System::initialize(app);
    Debug::setFlags(0);
  }
  void TearDown() override {
    // Runs one more frame under capture, so late reports neither clutter the test output nor reach
    // the next test's trace.
    traced([] {});  // reports of sends still on their way
    Debug::getInstance()->dispose();
    Debug::setFlags(0);
    // An empty factory restores the default. A test's own factory may refer to locals that are
    // gone by now.
    Debug::setFieldFactory({});
    System::reset();
  }

  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (const auto& f : Debug::getInstance()->fields()) out.push_back(f->text());
    return out;
  }
  // Runs the calls and returns what reached the developer trace.
  template <class F>
  std::string traced(F&& calls) {
    // The calls have to return normally: a throw would leave the capture open, and just one can be
    // active at a time. Tests that expect an exception use raised instead.
    testing::internal::CaptureStderr();
    calls();
    platform::MainLoop::instance().runFrame();
    return testing::internal::GetCapturedStderr();
  }

  vorn::test::Environment env;
  std::shared_ptr<vorn::test::FakeApp> app;
};

// Other exception types pass through and fail the test. The fallback text tells a call that did
// not throw from one that threw an empty message.
std::string raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<nothing>";
}

}  // namespace

TEST_F(DebugTest, WithEveryBitOffNothingComesOut) {
  std::string trace = traced([] {
    Debug::print("a");
    Debug::println("b");
    Debug::print(platform::Bytes{1, 2});
    Debug::error("c");
  });
  EXPECT_EQ(trace, "");
  // With no flags set, neither the header field, the layer nor the connection is created.
  EXPECT_TRUE(Debug::getInstance()->fields().empty());
  EXPECT_FALSE(Debug::getInstance()->connectionOpen());
  EXPECT_EQ(app->stage()->numChildren(), 0);
}

TEST_F(DebugTest, FlagAccessorsSetAndClearTheirBits) {
  Debug::setShowed(true);
  Debug::setErrored(true);
  EXPECT_EQ(Debug::flags(), Debug::SHOW | Debug::ERROR);
  // Each setter changes its own bit alone: ERROR, set earlier, survives this.
  Debug::setShowed(false);
  Debug::setTraceed(true);
  Debug::setSended(true);
  EXPECT_EQ(Debug::flags(), Debug::TRACE | Debug::SEND | Debug::ERROR);
  EXPECT_TRUE(Debug::traceed() && Debug::sended() && Debug::errored() && !Debug::showed());
}

TEST_F(DebugTest, OnScreenKeepsTheHeaderAndTheNewestLines) {
  Debug::setFlags(Debug::SHOW);
  for (int i = 0; i < 40; ++i) Debug::println("line " + std::to_string(i));
  auto texts = shownTexts();
  ASSERT_EQ(texts.size(), 30u);
  EXPECT_EQ(texts.front(), "debug:");
  EXPECT_EQ(texts[1], "line 11");
  EXPECT_EQ(texts.back(), "line 39");

  // On the stage, above everything, taking no input; fields stacked down from the top.
  auto layer = Debug::getInstance()->debug();
  EXPECT_EQ(layer->parent(), app->stage());
  EXPECT_EQ(layer->numChildren(), 30);
  EXPECT_FALSE(layer->mouseEnabled());
  EXPECT_FALSE(layer->mouseChildren());
  const auto& fields = Debug::getInstance()->fields();
  EXPECT_EQ(fields[0]->display()->y(), 2);
  for (std::size_t i = 1; i < fields.size(); ++i) {
    // Positions follow from the height of the field above plus a gap of 1, so a field that grows
    // pushes the later ones down.
    EXPECT_EQ(fields[i]->display()->y(),
              fields[i - 1]->display()->y() + fields[i - 1]->fieldHeight() + 1);
    EXPECT_EQ(fields[i]->display()->x(), 2);
  }
}

TEST_F(DebugTest, PrintAppendsToTheCurrentFieldOnANewLine) {
  Debug::setFlags(Debug::SHOW);
  Debug::print("first");  // no current field yet: one is made
  Debug::println("second");
  // println opened a new field; print continues in it, putting a line break before each addition.
  // The number is converted to text.
  Debug::print("third");
  Debug::print(7);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"debug:", "first", "second\nthird\n7"}));
}

TEST_F(DebugTest, FieldsUseASansFaceAsWideAsTheApplication) {
  std::vector<IDebugField::Style> styles;
  Debug::setFieldFactory([&](const IDebugField::Style& style) {
    styles.push_back(style);
    return vorn::utils::debug::DebugField::create(style);
  });
  Debug::setFlags(Debug::SHOW);
  Debug::println("x");
  // The first line also creates the header, so the factory is called twice.
  ASSERT_EQ(styles.size(), 2u);  // header and line
  for (const auto& s : styles) {
    EXPECT_EQ(s.font, "sans");
    EXPECT_EQ(s.size, 12);
    EXPECT_TRUE(s.bold && s.border && s.wordWrap);
    EXPECT_EQ(s.color, 0xCC00CCu);
    EXPECT_EQ(s.width, 640);
  }
}

TEST_F(DebugTest, TraceOnDebuggerBuildsScreenOnOthers) {
  // With both bits set exactly one output is used: the trace under a debugger, the screen
  // otherwise.
  Debug::setFlags(Debug::TRACE | Debug::SHOW);
  EXPECT_EQ(traced([] { Debug::println("shown"); }), "");
  EXPECT_EQ(shownTexts().back(), "shown");

  env.set("VELISSE_DEBUGGER", "1");
  EXPECT_EQ(traced([] { Debug::println("traced"); }), "traced\n");
  EXPECT_EQ(shownTexts().back(), "shown");

  // SHOW alone does not bring the screen back under a debugger, so the text appears nowhere.
  Debug::setFlags(Debug::SHOW);
  EXPECT_EQ(traced([] { Debug::println("neither"); }), "");
  EXPECT_EQ(shownTexts().back(), "shown");
}

namespace {

class DebugSendTest : public DebugTest {
 protected:
  void SetUp() override {
    DebugTest::SetUp();
    // A writable string is needed, because mkdtemp fills in the trailing X characters in place.
    // The final path exists after that call.
    std::string base = (fs::temp_directory_path() / "velisse-debug-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(base.data()));
    root = base;
    platform::Files::setFolder(platform::Files::Folder::Storage, root);
  }
  void TearDown() override {
    // The monitor closes first and the folder is removed last, after the base fixture has flushed
    // pending reports and disposed the sender.
    monitor.close();
    DebugTest::TearDown();
    platform::Files::setFolder(platform::Files::Folder::Storage, {});
    fs::remove_all(root);
  }
  // A failed assertion marks the test as failed but leaves just this helper, not the calling test.
  void listen() { ASSERT_TRUE(monitor.listen(Debug::CONNECTION)); }
  std::string receive() { return monitor.receive(); }

  fs::path root;
  testsupport::ConnectionMonitor monitor;
};

}  // namespace

TEST_F(DebugSendTest, TextsAndByteBlocksGoToTheMonitor) {
  listen();
  Debug::setFlags(Debug::SEND);
  std::string trace = traced([] {
    Debug::print("POST:x");
    Debug::println(platform::Bytes{0, 0xff});
    Debug::print(12);  // neither text nor bytes: not sent
  });
  // Lengths are given explicitly because the messages contain zero bytes. 16 characters of method
  // name, a zero and 6 of text make 23.
  EXPECT_EQ(receive(), std::string("sendServerString\0POST:x", 23));
  EXPECT_EQ(receive(), std::string("sendServerByteArray\0\0\xff", 22));
  EXPECT_EQ(receive(), "<nothing>");
  // Two reports for three prints, since the number was not sent. They appear although TRACE is
  // off.
  EXPECT_EQ(trace, "Debug: sent to _debug\nDebug: sent to _debug\n");
  EXPECT_TRUE(Debug::getInstance()->fields().empty());
}

TEST_F(DebugSendTest, SendingWithoutAMonitorOrSwitchedOnLateDoesNotFail) {
  Debug::print("made without SEND");
  EXPECT_FALSE(Debug::getInstance()->connectionOpen());
  // The instance was made without a connection; the next send opens one. With nobody listening the
  // failure is reported, not thrown, and a later send works once a monitor is there.
  Debug::setSended(true);
  std::string trace = traced([] { Debug::print("nobody listens"); });
  EXPECT_EQ(trace, "Debug: sending to _debug failed\n");
  listen();
  Debug::print("now");
  EXPECT_EQ(receive(), std::string("sendServerString\0now", 20));
}

TEST_F(DebugSendTest, SecretsReachNoOutput) {
  listen();
  env.set("VELISSE_DEBUGGER", nullptr);
  Debug::setFlags(Debug::SHOW | Debug::SEND | Debug::ERROR);
  const std::string line = "POST:http://h/gf.action m=256&pwd=hunter2&token=t0k&sn=5ig";
  const std::string safe = "POST:http://h/gf.action m=256&pwd=***&token=***&sn=***";
  // ERROR makes println raise after its other steps, so this one call fills the screen and the
  // connection too, and the exception carries the masked text as well.
  EXPECT_EQ(raised([&] { Debug::println(line); }), safe);
  EXPECT_EQ(shownTexts().back(), safe);
  EXPECT_EQ(receive(), std::string("sendServerString\0", 17) + safe);
  traced([] {});  // the send's report
  Debug::setFlags(Debug::SEND);
  // Byte blocks that hold text are masked like strings.
  Debug::println(platform::Bytes(line.begin(), line.end()));
  std::string bytes = receive();
  EXPECT_EQ(bytes, std::string("sendServerByteArray\0", 20) + safe);
  EXPECT_EQ(bytes.find("hunter2"), std::string::npos);

  // If left pending, this report would land in the capture below and break its exact comparison.
  traced([] {});  // the send's report
  Debug::setFlags(Debug::TRACE);
  env.set("VELISSE_DEBUGGER", "1");
  EXPECT_EQ(traced([&] { Debug::print(line); }), safe + "\n");
}

TEST_F(DebugSendTest, ErrorOnlyRaises) {
  listen();
  Debug::setFlags(Debug::ERROR | Debug::SHOW | Debug::SEND);
  // error() neither shows nor sends, even with those bits set.
  EXPECT_EQ(raised([] { Debug::error("boom"); }), "boom");
  EXPECT_TRUE(Debug::getInstance()->fields().empty());
  EXPECT_EQ(receive(), "<nothing>");

  // print raises after its other steps.
  EXPECT_EQ(raised([] { Debug::print("late"); }), "late");
  // The text is already on screen when the exception leaves print.
  EXPECT_EQ(shownTexts().back(), "late");

  // Without the ERROR bit the call does nothing.
  Debug::setFlags(Debug::SHOW);
  EXPECT_EQ(raised([] { Debug::error("quiet"); }), "<nothing>");
}

TEST_F(DebugTest, DisposeTakesTheLayerOffAndFreesTheChannel) {
  Debug::setFlags(Debug::SHOW | Debug::SEND);
  Debug::println("x");
  auto first = Debug::getInstance();
  ASSERT_TRUE(first->connectionOpen());
  auto layer = first->debug();
  ASSERT_EQ(layer->parent(), app->stage());
  first->dispose();
  EXPECT_EQ(layer->parent(), nullptr);
  EXPECT_FALSE(first->connectionOpen());
  // The old instance is still held here, so the new one cannot sit at the same address.
  EXPECT_NE(Debug::getInstance(), first);
}

TEST(DebugFieldTest, IsATextFieldThatGrowsWithItsLines) {
  IDebugField::Style style;
  style.width = 200;
  auto field = vorn::utils::debug::DebugField::create(style);
  field->setText("one");
  double oneLine = field->fieldHeight();
  field->appendText("\ntwo\nthree");
  EXPECT_EQ(field->text(), "one\ntwo\nthree");
  // The height includes a gutter above and below. Taking both off leaves one line's text height,
  // and three lines must exceed 2.5 times that.
  EXPECT_GT(field->fieldHeight(), 2.5 * (oneLine - 2 * platform::TextField::GUTTER));
  EXPECT_EQ(field->display()->width(), 200);
}
