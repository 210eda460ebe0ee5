/*
 * Checks how a path is split into drive, name and extension, and how a copied record shares its
 * bytes. Splitting happens on construction and when setPath receives a different path; the static
 * helpers follow the same rules, except that getExtension keeps the dot.
 */
#include "vorn/data/FileData.h"

#include <gtest/gtest.h>

using vorn::data::FileData;

TEST(FileData, SplitsDriveNameAndExtension) {
  struct Case {
    std::string path, drive, name, extension, dotted;
  };
  // Only the last two dotted parts count, so file.tar.gz gives tar and gz. A path that does not
  // end in a name and extension leaves all parts empty, even the drive.
  const std::vector<Case> cases = {
      {"data/zh-CN/ui.txs", "", "ui", "txs", ".txs"},
      {"C:\\dir\\file.txt", "C", "file", "txt", ".txt"},
      {"file.tar.gz", "", "tar", "gz", ".gz"},
      {"my docs/file.txt", "", "file", "txt", ".txt"},
      {"update/assets/ui/zh-CN/a.png", "", "a", "png", ".png"},
      {"http://127.0.0.1:8080/update/update.xml", "http", "update", "xml", ".xml"},
      {"file:///tmp/app/assets/data/名字.txs", "file", "名字", "txs", ".txs"},
      {"a/b.c/d", "", "", "", ""},
      {"http://h/check.jsp?appId=1", "", "", "", ""},
      {"README", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    FileData f(c.path);
    EXPECT_EQ(f.path(), c.path);
    EXPECT_EQ(f.drive(), c.drive);
    EXPECT_EQ(f.name(), c.name);
    EXPECT_EQ(f.extension(), c.extension);
    EXPECT_EQ(FileData::getName(c.path), c.name);
    EXPECT_EQ(FileData::getExtension(c.path), c.dotted);
  }
}

TEST(FileData, ANewPathSplitsAgainAndTheSamePathChangesNothing) {
  FileData f("data/ui.txs");
  f.setName("custom");
  f.setPath("data/ui.txs");
  // Splitting again would have brought back "ui".
  EXPECT_EQ(f.name(), "custom");
  f.setPath("a/b.c/d");
  EXPECT_EQ(f.name(), "");
  EXPECT_EQ(f.extension(), "");
}

TEST(FileData, CopySharesTheBytesAndDisposeDropsThemFromOneRecordOnly) {
  FileData f("data/ui.txs");
  f.setName("renamed");
  f.setData(std::make_shared<const platform::Bytes>(platform::Bytes{1, 2, 3}));
  auto c = f.copy();
  EXPECT_EQ(c->path(), "data/ui.txs");
  EXPECT_EQ(c->name(), "renamed");
  EXPECT_EQ(c->extension(), "txs");
  // Both records point at one buffer, and disposing the copy releases only its own reference.
  EXPECT_EQ(c->data().get(), f.data().get());
  c->dispose();
  EXPECT_FALSE(c->data());
  ASSERT_TRUE(f.data());
  EXPECT_EQ(f.data()->size(), 3u);
}
