/*
 * Pins down how a role's task list is saved, loaded and updated from server replies. The two
 * buffer methods are named from the buffer's side: read() fills the buffer from the list, and
 * write() loads the list from the buffer. The RoleFile tests compare exact bytes, while the
 * TasksData tests hand JSON to parse(), which takes either an object with a list or a single task.
 * tstate and taskId survive a reply because parse() updates the task object already held instead
 * of replacing it.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/TasksData.h"

using namespace cc::vyx::velisse::data;
using Bytes = std::vector<std::uint8_t>;

namespace {

TaskDataPtr task(std::int32_t id, std::int32_t tstate = 0, std::string taskId = "") {
  auto t = std::make_shared<TaskData>();
  t->setId(id);
  t->setTstate(tstate);
  t->setTaskId(std::move(taskId));
  return t;
}

// Keeps the list's order and its duplicates, so comparing the result checks both.
std::vector<std::int32_t> ids(const TasksData& tasks) {
  std::vector<std::int32_t> out;
  for (const auto& t : tasks.list()) out.push_back(t->id());
  return out;
}

// Task 3 (stage 1, row 1001) then task 5: the role file of the pair.
const Bytes kTwoTasks{0, 2, 0, 0, 0, 5, 0, 0, 0, 0,    0,    0,    0,
                      0, 0, 3, 0, 0, 0, 1, 0, 4, 0x31, 0x30, 0x30, 0x31};

}  // namespace

// Numbers are big-endian: a two-byte count, then per task a four-byte id, a four-byte tstate and a
// text behind a two-byte length. Saving walks the list backwards while loading appends in file
// order, so one round trip turns {3, 5} into {5, 3}.
TEST(RoleFile, WritesTheLastTaskFirstAndReadsBackReversed) {
  TasksData tasks;
  tasks.addTask(task(3, 1, "1001"));
  tasks.addTask(task(5));
  ByteBuffer bytes;
  ASSERT_TRUE(tasks.read(bytes));
  EXPECT_EQ(bytes.bytes(), kTwoTasks);

  TasksData loaded;
  ByteBuffer in(kTwoTasks);
  ASSERT_TRUE(loaded.write(in));
  EXPECT_EQ(ids(loaded), (std::vector<std::int32_t>{5, 3}));
  EXPECT_EQ(loaded.getTask(3)->tstate(), 1);
  EXPECT_EQ(loaded.getTask(3)->taskId(), "1001");
}

// Loading neither clears the list nor checks for ids already held, so a caller that wants just the
// file's tasks has to start with an empty TasksData.
TEST(RoleFile, ReadingAppendsAfterTheTasksHeldDuplicatesIncluded) {
  TasksData tasks;
  tasks.addTask(task(3));
  ByteBuffer in(kTwoTasks);
  ASSERT_TRUE(tasks.write(in));
  EXPECT_EQ(ids(tasks), (std::vector<std::int32_t>{3, 5, 3}));
}

TEST(RoleFile, TruncatedOrOddFilesKeepTheCompleteRecords) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool complete;
    std::vector<std::int32_t> ids;
  };
  // The length still says 4, but three text bytes remain.
  Bytes cutInText(kTwoTasks.begin(), kTwoTasks.end() - 1);
  // Task 5 ends after byte 12, so 15 bytes leave three of the four id bytes of task 3.
  Bytes cutInId(kTwoTasks.begin(), kTwoTasks.begin() + 15);
  Bytes trailing = kTwoTasks;
  trailing.push_back(0xFF);
  const Case cases[] = {
      {"empty file", {}, false, {}},
      {"half a count", {0}, false, {}},
      {"cut in the last record's text", cutInText, false, {5}},
      {"cut in the last record's id", cutInId, false, {5}},
      {"bytes after the last record", trailing, true, {5, 3}},
      {"negative count", {0xFF, 0xFF, 0, 0, 0, 1}, true, {}},
      {"zero count", {0, 0}, true, {}},
  };
  // A false result still leaves the records before the cut in the list. The count is signed:
  // 0xFFFF reads as -1 and counts as no records, which is a complete file.
  for (const auto& c : cases) {
    TasksData tasks;
    ByteBuffer in(c.bytes);
    EXPECT_EQ(tasks.write(in), c.complete) << c.what;
    EXPECT_EQ(ids(tasks), c.ids) << c.what;
  }
}

// The two-byte text length ends at 65535 and the signed count at 32767, so 70000 characters and
// 32768 tasks are each too much. A refusal leaves the buffer empty rather than half filled.
TEST(RoleFile, RefusesWhatItCannotStoreFaithfully) {
  TasksData tasks;
  tasks.addTask(task(1, 0, std::string(70000, 'x')));
  ByteBuffer bytes;
  EXPECT_FALSE(tasks.read(bytes));
  EXPECT_EQ(bytes.length(), 0u);

  Json reply{{"list", Json::array()}};
  for (std::int32_t i = 1; i <= 32768; ++i) reply["list"].push_back({{"id", i}});
  TasksData many;
  many.parse(reply);
  ASSERT_EQ(many.list().size(), 32768u);
  EXPECT_FALSE(many.read(bytes));
  EXPECT_EQ(bytes.length(), 0u);
}

// Null entries and ids of zero or below are skipped, and the text id "3" is converted and matches
// the held task 3. Task 7 goes because the reply doesn't list it. The last task taken from the
// reply becomes the current one.
TEST(TasksData, ListReplyRebuildsInReplyOrderKeepingProgress) {
  TasksData tasks;
  auto three = task(3, 1, "1001");
  tasks.addTask(three);
  tasks.addTask(task(7));
  tasks.parse(Json::parse(R"({"list":[{"id":5,"state":1},null,{"id":0},{"id":-2},
                                      {"id":"3","state":2,"reward":{}}]})"));
  EXPECT_EQ(ids(tasks), (std::vector<std::int32_t>{5, 3}));
  EXPECT_EQ(tasks.getTask(3), three);
  EXPECT_EQ(three->tstate(), 1);
  EXPECT_EQ(three->taskId(), "1001");
  EXPECT_EQ(three->state(), 2);
  EXPECT_EQ(tasks.task(), three);
}

TEST(TasksData, EmptyListEmptiesAndKeepsTheCurrentTask) {
  TasksData tasks;
  tasks.parse(Json::parse(R"({"list":[{"id":4}]})"));
  auto current = tasks.task();
  tasks.parse(Json::parse(R"({"list":[]})"));
  EXPECT_TRUE(tasks.list().empty());
  // The dropped task stays usable by whoever holds it.
  ASSERT_EQ(tasks.task(), current);
  EXPECT_EQ(current->id(), 4);
}

// A known id keeps its object, and with it tstate, but changes place; an unknown id such as 8 is
// appended.
TEST(TasksData, SingleTaskReplyMovesItToTheEnd) {
  TasksData tasks;
  auto three = task(3, 2);
  tasks.addTask(three);
  tasks.addTask(task(5));
  tasks.parse(Json::parse(R"({"id":3,"state":2})"));
  EXPECT_EQ(ids(tasks), (std::vector<std::int32_t>{5, 3}));
  EXPECT_EQ(tasks.task(), three);
  EXPECT_EQ(three->tstate(), 2);
  tasks.parse(Json::parse(R"({"id":8})"));
  EXPECT_EQ(ids(tasks), (std::vector<std::int32_t>{5, 3, 8}));
}

TEST(TasksData, ASingleTaskReplyNamingNoTaskAddsNone) {
  TasksData tasks;
  tasks.parse(Json::parse(R"({"list":[{"id":4}]})"));
  auto current = tasks.task();
  for (const char* text : {R"("x")", "5", "true", "[1]", R"({"id":"x"})", R"({"id":0})",
                           R"({"id":-3})", R"({"id":null})", R"({"state":1})"}) {
    tasks.parse(Json::parse(text));
    EXPECT_EQ(ids(tasks), std::vector<std::int32_t>{4}) << text;
    EXPECT_EQ(tasks.task(), current) << text;
  }
}

TEST(TasksData, TwinsAreFoundLaterFirstAndDeletedTogether) {
  // Only a role file can bring twins: adding refuses a listed id.
  auto withTwins = [] {
    auto tasks = std::make_shared<TasksData>();
    tasks->addTask(task(3));
    tasks->addTask(task(3));
    EXPECT_EQ(tasks->list().size(), 1u);
    // One record: count 1, id 3, tstate 0 and an empty text.
    ByteBuffer in(Bytes{0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0});
    tasks->write(in);
    tasks->addTask(task(4));
    EXPECT_EQ(ids(*tasks), (std::vector<std::int32_t>{3, 3, 4}));
    return tasks;
  };

  auto tasks = withTwins();
  auto later = tasks->list()[1];
  EXPECT_EQ(tasks->getTask(3), later);
  // getDeleteTask() takes out the later twin alone, whereas delTask() below removes both, matching
  // by id since it is given a fresh object.
  EXPECT_EQ(tasks->getDeleteTask(3), later);
  EXPECT_EQ(ids(*tasks), (std::vector<std::int32_t>{3, 4}));

  tasks = withTwins();
  tasks->delTask(*task(3));
  EXPECT_EQ(ids(*tasks), (std::vector<std::int32_t>{4}));
  EXPECT_FALSE(tasks->contains(3));
  EXPECT_EQ(tasks->getDeleteTask(3), nullptr);
}

TEST(TaskData, InitializeKeepsTheStoryStage) {
  TaskData t;
  t.parse(Json::parse(R"({"id":3,"state":1,"need":{"currency":[{"type":1,"value":5}]}})"));
  t.setTstate(2);
  t.setTaskId("1001");
  t.initialize();
  EXPECT_EQ(t.id(), 0);
  EXPECT_EQ(t.state(), 0);
  EXPECT_EQ(t.taskId(), "");
  EXPECT_EQ(t.tstate(), 2);
  // The currency entry can still be fetched after the reset; its value is back to 0.
  EXPECT_EQ(t.need()->currencys()->getCurrency(1)->value(), 0);
}
