#include "common/io.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/format.hpp"

namespace common {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("common_io_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(LineInput, StripsOneCarriageReturnAndCountsLastLine) {
  std::istringstream is("a\r\n\r\nb\r\r\nlast");
  LineInput in(is);
  std::string line;
  const char* want[] = {"a", "", "b\r", "last"};
  for (const char* w : want) {
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line, w);
  }
  EXPECT_FALSE(in.at_end());
  EXPECT_FALSE(in.next(line));
  EXPECT_TRUE(in.at_end());
  EXPECT_FALSE(in.next(line));
}

TEST(LineInput, EmptyInputHasNoLines) {
  std::istringstream is("");
  LineInput in(is);
  std::string line;
  EXPECT_FALSE(in.next(line));
}

TEST(Output, BuffersUntilFlush) {
  std::ostringstream os;
  Output out(os, "x");
  out.write("abc");
  out.put('\n');
  freeform(out, {1});
  EXPECT_EQ(os.str(), "");
  EXPECT_TRUE(out.flush());
  EXPECT_EQ(os.str(), "abc\n            1\n");
  EXPECT_FALSE(out.failed());
}

TEST(Output, LargeOutputDrainsOnItsOwn) {
  std::ostringstream os;
  Output out(os);
  std::string chunk(1000, 'z');
  for (int i = 0; i < 200; ++i) out.write(chunk);
  EXPECT_GE(os.str().size(), 65536u);
  out.flush();
  EXPECT_EQ(os.str().size(), 200000u);
}

TEST(Output, DestructorFlushes) {
  std::ostringstream os;
  {
    Output out(os);
    out.write("kept\n");
  }
  EXPECT_EQ(os.str(), "kept\n");
}

TEST(WorkDir, WriteTruncatesAndReadBack) {
  TempDir dir;
  WorkDir wd(dir.str());
  {
    std::ofstream(dir / "new.dat") << "old contents that must go\n";
    auto os = wd.open_write("new.dat");
    ASSERT_NE(os, nullptr);
    Output out(*os, "new.dat");
    out.write("fresh\n");
    EXPECT_TRUE(out.flush());
  }
  EXPECT_EQ(slurp(dir / "new.dat"), "fresh\n");
  auto is = wd.open_read("new.dat");
  ASSERT_NE(is, nullptr);
  LineInput in(*is);
  std::string line;
  ASSERT_TRUE(in.next(line));
  EXPECT_EQ(line, "fresh");
  EXPECT_FALSE(in.next(line));
}

TEST(WorkDir, MissingFilesAndFoldersDoNotOpen) {
  TempDir dir;
  WorkDir wd(dir.str());
  EXPECT_EQ(wd.open_read("gott.dat"), nullptr);
  EXPECT_FALSE(fs::exists(dir / "gott.dat"));  // reading never creates
  fs::create_directory(dir / "junk");
  EXPECT_EQ(wd.open_write("junk"), nullptr);
  EXPECT_EQ(wd.open_read("junk"), nullptr);
}

TEST(Output, FullDiskIsReportedOnConsoleAndStops) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  fs::create_symlink("/dev/full", dir / "zizeriza.out");
  WorkDir wd(dir.str());
  auto os = wd.open_write("zizeriza.out");
  ASSERT_NE(os, nullptr);  // opening succeeds, writing fails
  std::ostringstream con;
  Output console(con);
  Output file(*os, "zizeriza.out");
  file.set_console(&console);
  file.write("row\n");
  EXPECT_THROW(file.flush_or_stop(), FatalStop);
  EXPECT_TRUE(file.failed());
  EXPECT_FALSE(file.flush());
  EXPECT_EQ(con.str(), " cannot write zizeriza.out\n");
  // The flush after the stop does not say it again.
  flush_after_stop({&file, nullptr});
  EXPECT_THROW(file.flush_or_stop(), FatalStop);
  EXPECT_EQ(con.str(), " cannot write zizeriza.out\n");
}

TEST(OutputFile, UncreatableFileIsReportedAndStops) {
  TempDir dir;
  fs::create_directory(dir / "new.dat");
  WorkDir wd(dir.str());
  std::ostringstream con;
  Output console(con);
  EXPECT_THROW(create_output(wd, "new.dat", console), FatalStop);
  EXPECT_EQ(con.str(), " cannot write new.dat\n");
  const OutputFile junk = create_output(wd, "junk", console);
  junk.out->write("x\n");
  EXPECT_TRUE(junk.out->flush());
}

TEST(Output, FailingOutputWithoutConsoleReportsToItself) {
  std::ostringstream os;
  os.setstate(std::ios::badbit);
  Output out(os, "errors");
  out.write("x");
  EXPECT_THROW(out.flush_or_stop(), FatalStop);
  EXPECT_TRUE(out.failed());
}

}  // namespace
}  // namespace common
